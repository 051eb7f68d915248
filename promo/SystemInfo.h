#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Finding the operating system's system-information tool for the About box.
namespace SystemInfo {

// "System Information Is Unavailable At This Time"
QString UnavailableMessage();

// The registry as the About box reads it: open a key, query one of its values, close it.
// Results are system error codes, 0 for success. Windows gives the real registry; tests
// give one held in memory.
class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    // Opens `keyName` under the root for reading; it stays open until CloseKey().
    virtual long OpenKey(quint32 root, const QString& keyName) = 0;
    // Reads a value of the open key into `buffer`, whose size on entry is the room there is.
    // On success sets the value's type and `size`, the size of the data it wrote.
    virtual long QueryValue(const QString& valueName, quint32& type, QByteArray& buffer,
                            quint32& size) = 0;
    virtual void CloseKey() = 0;
};

inline constexpr quint32 HKeyLocalMachine = 0x80000002;
inline constexpr quint32 RegSz = 1;
inline constexpr quint32 RegDword = 4;

// Reads one value as text into `valueText`; true when it was read. A key or value that
// cannot be read empties `valueText`. Text data loses one trailing NUL; a number is written
// in decimal; a value of any other type leaves `valueText` as it was (and still gives true).
bool ReadRegistryValue(RegistryReader& registry, quint32 root, const QString& keyName,
                       const QString& valueName, QString& valueText);

// The tool's path as Windows records it: the tool's own path value, taken as it is, or else
// "MSINFO32.EXE" in the shared tools folder when that file exists. Empty when neither.
QString FindInRegistry(RegistryReader& registry,
                       const std::function<bool(const QString&)>& fileExists);

// The programs looked for on other systems, in order of preference.
QStringList SearchPathPrograms();

// The full path of the first of `programs` found on the search path (PATH); empty if none.
QString FindOnSearchPath(const QStringList& programs);

// The tool for this system: from the registry on Windows, from the search path elsewhere.
// Empty when there is none.
QString FindTool();

} // namespace SystemInfo
