#pragma once

#include "picker/NumberPicker.h"

#include <QMap>
#include <QStringList>

// Records what the press does to a window, without a window.
class FakePoolForm : public PoolForm {
public:
    QMap<PoolField, QString> texts{{PoolField::K, "6"},
                                   {PoolField::N, "49"},
                                   {PoolField::KExtra, "1"},
                                   {PoolField::NExtra, "9"}};
    int powerball = 0;
    QString results = "Lottery Orvanta...";
    QString powerballLine = "old";
    QStringList events; // focus, select and message, in order
    QStringList messages;
    QStringList titles;
    QList<int> flags;

    // The four entries in tab order: K, N, then the Powerball pool's K and N.
    void SetEntries(const QStringList& entries) {
        texts = {{PoolField::K, entries.value(0)},
                 {PoolField::N, entries.value(1)},
                 {PoolField::KExtra, entries.value(2)},
                 {PoolField::NExtra, entries.value(3)}};
    }

    QString EntryText(PoolField field) const override { return texts.value(field); }
    int PowerballValue() const override { return powerball; }
    void SetResultsCaption(const QString& caption) override { results = caption; }
    void SetPowerballCaption(const QString& caption) override { powerballLine = caption; }
    void SetFocusTo(PoolField field) override {
        events << QStringLiteral("focus %1").arg(Name(field));
    }
    void SelectAllText(PoolField field) override {
        events << QStringLiteral("select %1").arg(Name(field));
    }
    void ShowMessage(const QString& prompt, int flag, const QString& title) override {
        events << QStringLiteral("message");
        messages << prompt;
        titles << title;
        flags << flag;
    }

    static QString Name(PoolField field) {
        switch (field) {
        case PoolField::K:
            return "txtK";
        case PoolField::N:
            return "txtN";
        case PoolField::KExtra:
            return "txtK_extra";
        case PoolField::NExtra:
            return "txtN_extra";
        }
        return {};
    }
};
