// Any file and any names into ReadINI: no crash, no hang, and the answers the reader
// promises whatever the file holds.
#include "fuzz/FuzzFile.h"
#include "settings/modCommon_INI.h"

using modCommon_INI::ReadINI;

namespace {

// Flips the case of ASCII letters only: other letters have case mappings that a
// case-blind comparison need not treat as the same name.
QString FlipAsciiCase(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const bool rawUnits = data.ConsumeBool();
    const QString section = FuzzFile::ConsumeText(data, rawUnits, 64);
    const QString key = FuzzFile::ConsumeText(data, rawUnits, 64);
    const std::string file = data.ConsumeRemainingBytesAsString();
    const QString path = FuzzFile::ScratchPath();
    FuzzFile::Store(path, QByteArray(file.data(), static_cast<qsizetype>(file.size())));

    const QString value = ReadINI(section, key, path);
    if (FuzzFile::Cut(value) != value)
        FuzzFile::Fail("a value longer than 254 characters");
    if (value.contains(u'\r') || value.contains(u'\n'))
        FuzzFile::Fail("a value reaching past its line");
    if (ReadINI(FlipAsciiCase(section), FlipAsciiCase(key), path) != value)
        FuzzFile::Fail("names read differently in other letter case");
    if (ReadINI(" \t" + section + "\x1a", "\v" + key + " ", path) != value)
        FuzzFile::Fail("names read differently with blanks around them");
    return 0;
}
