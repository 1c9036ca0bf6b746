#pragma once

#include "data/platform/file_opener.h"
#include "data/platform/file_picker.h"
#include "data/platform/process_launcher.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Stand-ins for the platform seams, installed by TestEnvironment.

// Picks what the test queued (none when nothing is queued) and records the kinds asked for.
class FakeFilePicker : public FilePicker
{
public:
    void queuePick(std::optional<PickedFile> pick) { m_picks.enqueue(std::move(pick)); }
    const QList<Kind>& requests() const { return m_requests; }

    QCoro::Task<std::optional<PickedFile>> pickFile(Kind kind) override;

private:
    QQueue<std::optional<PickedFile>> m_picks;
    QList<Kind> m_requests;
};

// Records the files it is asked to open; answers `accepts`.
class FakeFileOpener : public FileOpener
{
public:
    bool accepts = true;
    QStringList opened;

    bool openFile(const QString& path) override;
};

// Records the programs it is asked to run, without running them; answers `starts`.
class FakeProcessLauncher : public ProcessLauncher
{
public:
    struct Run
    {
        QString program;
        QStringList arguments;
    };

    bool starts = true;
    QList<Run> runs;

    QCoro::Task<bool> run(QString program, QStringList arguments) override;
};
