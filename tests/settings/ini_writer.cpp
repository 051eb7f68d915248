// Rewrites the five pool keys of a profile file round after round until it is killed;
// the crash-safety test kills it at random moments.
#include "settings/modCommon_INI.h"
#include "tests/settings/CrashSafety.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ini_writer <file> <first round>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    qint64 round = QByteArray(argv[2]).toLongLong();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;; ++round)
        for (const CrashSafety::Key& key : CrashSafety::Keys)
            if (!modCommon_INI::WriteINI(QLatin1String(key.section), QLatin1String(key.name),
                                         CrashSafety::Value(round, key), path))
                return 1;
}
