#pragma once

#include "quickpicks/QuickFormat.h"
#include "quickpicks/QuickPool.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

// orvanta-pick without its process: the arguments go in, the output goes to one sink and
// each error, one line, to another, and the exit status comes back. main.cpp ties the two
// sinks to the standard streams; tests keep them.
class PickCommand {
    Q_DECLARE_TR_FUNCTIONS(PickCommand)

public:
    // Exit statuses. A write that fails is told apart from bad input, so the caller can end
    // quietly when the reader has merely gone away.
    static constexpr int kSuccess = 0;
    static constexpr int kOutputFailed = 1;
    static constexpr int kBadInput = 2;

    using ErrorSink = std::function<void(const QString& message)>;

    PickCommand(QuickFormat::Sink out, ErrorSink err);

    // arguments[0] is the program's own name, as in QCoreApplication::arguments().
    int Run(const QStringList& arguments);

private:
    int Fail(const QString& message);
    bool Write(const QByteArray& text);
    bool WriteOdds(const QuickPool& pool, qsizetype count, QuickFormat::Format format);
    bool WriteList(QuickFormat::Format format);
    bool WriteFairness(const QuickPool& pool, qint64 draws, QuickFormat::Format format);

    QuickFormat::Sink m_Out;
    ErrorSink m_Err;
};
