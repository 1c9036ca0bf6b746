/*
 * Each fake records its call first, then answers at once from what the test has set, so its tasks
 * finish without suspending.
 */
#include "platform_fakes.h"

QCoro::Task<std::optional<PickedFile>> FakeFilePicker::pickFile(Kind kind)
{
    m_requests.append(kind);
    co_return m_picks.isEmpty() ? std::nullopt : m_picks.dequeue();
}

bool FakeFileOpener::openFile(const QString& path)
{
    opened.append(path);
    return accepts;
}

QCoro::Task<bool> FakeProcessLauncher::run(QString program, QStringList arguments)
{
    runs.append({ std::move(program), std::move(arguments) });
    co_return starts;
}
