#pragma once

#include "games/GameFile.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// How a game file's JSON is read: field by field, every problem noted against its field and
// reading carrying on, so that one pass tells every problem of a file.
namespace GameFile::detail {

inline QString Tr(const char* text) {
    return QCoreApplication::translate("GameFile", text);
}

// Reads the fields of one JSON object, noting each problem against its field path and
// every field it was asked for, so that the rest can be refused as unknown.
class Fields {
public:
    Fields(QJsonObject object, QString path, QList<Problem>& problems, const QString& file)
        : m_object(std::move(object)), m_path(std::move(path)), m_problems(problems), m_file(file) {
    }

    QString Field(const QString& name) const {
        return m_path.isEmpty() ? name : m_path + QLatin1Char('.') + name;
    }

    void Fail(const QString& name, const QString& message) {
        m_problems.append({m_file, 0, 0, Field(name), message});
    }

    bool Has(const QString& name) {
        m_known.append(name);
        return m_object.contains(name) && !m_object.value(name).isNull();
    }

    QJsonValue Value(const QString& name) const { return m_object.value(name); }

    QString Text(const QString& name, bool required) {
        if (!Has(name)) {
            if (required)
                Fail(name, Tr("missing"));
            return {};
        }
        const QJsonValue value = m_object.value(name);
        if (!value.isString()) {
            Fail(name, Tr("must be a text in double quotes"));
            return {};
        }
        if (value.toString().trimmed().isEmpty()) {
            Fail(name, Tr("must not be empty"));
            return {};
        }
        // A control character would reach every list and message the text is shown in.
        for (const QChar c : value.toString())
            if (c.category() == QChar::Other_Control) {
                const QString code =
                    QStringLiteral("%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
                Fail(name, Tr("must not hold control characters (U+%1)").arg(code));
                return {};
            }
        return value.toString();
    }

    int Whole(const QString& name, bool required, int fallback) {
        if (!Has(name)) {
            if (required)
                Fail(name, Tr("missing"));
            return fallback;
        }
        const QJsonValue value = m_object.value(name);
        const double number = value.toDouble();
        if (!value.isDouble() || number < -1e6 || number > 1e6 ||
            number != double(qint64(number))) {
            Fail(name, Tr("must be a whole number"));
            return fallback;
        }
        return int(number);
    }

    bool Flag(const QString& name) {
        if (!Has(name))
            return false;
        if (!m_object.value(name).isBool()) {
            Fail(name, Tr("must be true or false"));
            return false;
        }
        return m_object.value(name).toBool();
    }

    QDate Date(const QString& name, bool required) {
        const QString text = Text(name, required);
        if (text.isEmpty())
            return {};
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid() || text.size() != 10) {
            Fail(name, Tr("must be a date written YYYY-MM-DD, not \"%1\"").arg(text));
            return {};
        }
        return date;
    }

    std::optional<QJsonObject> Object(const QString& name, bool required) {
        if (!Has(name)) {
            if (required)
                Fail(name, Tr("missing"));
            return std::nullopt;
        }
        if (!m_object.value(name).isObject()) {
            Fail(name, Tr("must be an object in braces"));
            return std::nullopt;
        }
        return m_object.value(name).toObject();
    }

    void RefuseUnknown() {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_known.contains(it.key()))
                Fail(it.key(), Tr("is not a field of a game file (misspelt?)"));
        }
    }

    QList<Problem>& Problems() { return m_problems; }
    const QString& File() const { return m_file; }

private:
    QJsonObject m_object;
    QString m_path;
    QList<Problem>& m_problems;
    const QString& m_file;
    QStringList m_known;
};

// The game a file's top object describes, in the file's format version: every field but the
// format version, which is the file's own. The top object's unknown fields are left for the
// caller to refuse, as it alone has read all of them.
Game ReadGame(Fields& top, int version);

} // namespace GameFile::detail
