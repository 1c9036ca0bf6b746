#pragma once

#include "data/services/app_exception.h"

// A write that was sent and got no reply (NetworkError::mayHaveArrived): the server may have
// stored it or not. It is neither a failure nor a success: the screen tells the user that the
// server did not confirm the save, reads the row again and shows what is stored; the editor keeps
// what was typed, and a retry sends the action's same Idempotency-Key. The message is
// unconfirmedMark() followed by the network failure's text.
class UnconfirmedWrite : public AppException
{
public:
    explicit UnconfirmedWrite(const QString& networkText);
    ~UnconfirmedWrite() override;

    // The words by which a logged text tells an unconfirmed write.
    static QString unconfirmedMark();
};
