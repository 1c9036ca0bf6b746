#include "platform_fakes.h"

FakeFilePicker::FakeFilePicker()
    : m_previous(FilePicker::instance())
{
    FilePicker::setInstance(this);
}

FakeFilePicker::~FakeFilePicker()
{
    if (FilePicker::instance() == this)
        FilePicker::setInstance(m_previous);
}

QCoro::Task<std::optional<PickedFile>> FakeFilePicker::pickFile(Kind kind)
{
    m_requests.append(kind);
    co_return m_picks.isEmpty() ? std::nullopt : m_picks.dequeue();
}

FakeFileOpener::FakeFileOpener()
    : m_previous(FileOpener::instance())
{
    FileOpener::setInstance(this);
}

FakeFileOpener::~FakeFileOpener()
{
    if (FileOpener::instance() == this)
        FileOpener::setInstance(m_previous);
}

bool FakeFileOpener::openFile(const QString& path)
{
    opened.append(path);
    return accepts;
}

FakeProcessLauncher::FakeProcessLauncher()
    : m_previous(ProcessLauncher::instance())
{
    ProcessLauncher::setInstance(this);
}

FakeProcessLauncher::~FakeProcessLauncher()
{
    if (ProcessLauncher::instance() == this)
        ProcessLauncher::setInstance(m_previous);
}

QCoro::Task<bool> FakeProcessLauncher::run(QString program, QStringList arguments)
{
    runs.append({ std::move(program), std::move(arguments) });
    co_return starts;
}
