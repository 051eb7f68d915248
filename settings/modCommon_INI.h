#pragma once

#include <QString>

// Profile (INI) file access: "[section]" header lines followed by "key=value" lines.
//
// Reading
// - Section and key names match without regard to case; blanks (space, tab, vertical
//   tab, form feed) around names and values are ignored.
// - A value wrapped in a matching pair of double or single quotes loses that pair.
// - The first of two sections, or two keys within a section, with the same name wins.
// - CR, LF and CRLF each end a line. Text after "]" on a header line is ignored. Lines
//   whose first visible character is ";" or "#" are comments; lines without "=" and
//   lines before the first header belong to no key.
// - A missing file, section or key reads as the empty text; a value comes back cut to
//   its first 254 characters. The file is read as UTF-8 (a leading byte-order mark is
//   allowed).
//
// Writing
// - Every line other than the one that changes keeps its bytes, including comments,
//   blank lines, odd spacing and its own line ending. A key found in place keeps
//   everything up to its "=" and the blanks after it; only the value changes.
// - A missing key is added after the last non-blank line of its section, a missing
//   section at the end of the file; new lines end with CR LF. A last line without a line
//   ending gets CR LF before anything is added after it.
// - Quoting rule: a value that the reader would not give back as it stands, that is one
//   that starts or ends with a blank, or that starts and ends with the same quote
//   character, is written inside double quotes. The reader then removes exactly that
//   pair, so every value comes back whole.
// - A value, section or key holding CR or LF is never written: it would add lines of
//   its own to the file. Such a call, like one with an empty name, a section name holding
//   "]" or a key name holding "=", leaves the file as it was.
// - The file is replaced in one step (a new file in the same folder renamed over the old
//   one), so a crash, a full disk or a read-only folder leaves the old file whole. A file
//   that exists but cannot be read is never replaced.
// - WriteINI returns true when the file holds the value afterwards (also when nothing had
//   to change), and false otherwise, with a sentence giving the reason in *error.
namespace modCommon_INI {

QString ReadINI(const QString& section, const QString& key, const QString& filePath);

bool WriteINI(const QString& section, const QString& key, const QString& value,
              const QString& filePath, QString* error = nullptr);

} // namespace modCommon_INI
