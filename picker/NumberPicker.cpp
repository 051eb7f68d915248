#include "picker/NumberPicker.h"

#include "picker/RandomNumber.h"
#include "picker/modCommon_Number.h"
#include "runtime/Conversions.h"
#include "runtime/MsgBox.h"
#include "runtime/RandomSource.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace {

// The entry's value once it has passed its check.
qint16 EntryValue(const PoolForm& form, PoolField field) {
    return ToInt16(Val(form.EntryText(field))).value_or(0);
}

void RefuseEntry(PoolForm& form, PoolField field, qint16 low, qint16 high) {
    form.SetFocusTo(field);
    form.SelectAllText(field);
    form.ShowMessage(InvalidEntryMessage(low, high), vbInformation,
                     QCoreApplication::translate("NumberPicker", "Invalid Entry"));
}

// A count must also fit its pool, or the draw could never finish: such a count is refused
// like any out-of-range entry, naming the range the pool allows.
bool ValidateCountFitsPool(PoolForm& form, PoolField countField, qint16 k, qint16 n) {
    if (k <= n)
        return true;
    RefuseEntry(form, countField, 1, n);
    return false;
}

QString JoinNumbers(const QString& start, const NumberSet& numbers) {
    QString line = start;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        line += QString::number(numbers[i]);
        line += (i == numbers.size() - 1) ? QStringLiteral(" ") : QStringLiteral(", ");
    }
    return line;
}

} // namespace

QString InvalidEntryMessage(qint16 low, qint16 high) {
    return QCoreApplication::translate(
               "NumberPicker",
               "There is an invalid entry in your lottery details.\r\n\r\n"
               "To continue, please ensure the number range you enter is from %1 to %2.")
        .arg(low)
        .arg(high);
}

bool ValidateEntry(PoolForm& form, PoolField field, qint16 low, qint16 high) {
    bool valid = false;
    const QString text = form.EntryText(field);
    if (modCommon_Number::IsWholeNumber(text)) {
        // A number beyond the 16-bit range cannot be in any field's range.
        const std::optional<qint16> value = ToInt16(Val(text));
        valid = value && low <= *value && *value <= high;
    }
    if (!valid)
        RefuseEntry(form, field, low, high);
    return valid;
}

void GenerateNumbers(PoolForm& form) {
    form.SetResultsCaption(QString());
    form.SetPowerballCaption(QString());
    bool drawMain = false;
    bool drawPowerball = false;

    if (!ValidateEntry(form, PoolField::K, 1, 9))
        return;
    const qint16 k = EntryValue(form, PoolField::K);
    if (!ValidateEntry(form, PoolField::N, 1, 99))
        return;
    const qint16 n = EntryValue(form, PoolField::N);
    if (!ValidateCountFitsPool(form, PoolField::K, k, n))
        return;
    drawMain = true;

    qint16 kExtra = 0;
    qint16 nExtra = 0;
    if (form.PowerballValue() == 1) {
        if (ValidateEntry(form, PoolField::KExtra, 1, 2)) {
            kExtra = EntryValue(form, PoolField::KExtra);
            if (ValidateEntry(form, PoolField::NExtra, 1, 99)) {
                nExtra = EntryValue(form, PoolField::NExtra);
                drawPowerball = ValidateCountFitsPool(form, PoolField::KExtra, kExtra, nExtra);
            }
        }
        drawMain = drawPowerball;
    }

    NumberSet mainSet;
    NumberSet powerballSet;
    if (drawMain) {
        DrawNumbers(mainSet, k, n);
        SortNumbers(mainSet);
    }
    if (drawPowerball) {
        DrawNumbers(powerballSet, kExtra, nExtra);
        SortNumbers(powerballSet);
    }
    if (drawMain) {
        form.SetResultsCaption(MainLine(mainSet));
        if (drawPowerball)
            form.SetPowerballCaption(PowerballLine(powerballSet));
    }
}

void DrawNumbers(NumberSet& numbers, qint16 k, qint16 n) {
    // Filling in place keeps the set's storage, so drawing many lines allocates nothing.
    numbers.fill(0, qMax<qint16>(k, 0));
    if (k < 1 || k > n)
        return; // nothing to draw, or a draw that could never finish
    const RandomSource::ClockHold oneReadingPerLine;
    // Plain pointers: the list's checked access would cost more than the draw itself.
    qint16* const drawn = numbers.data();
    qsizetype i = 0;
    do {
        const qint16 r = RandomNumber(1, n);
        if (std::find(drawn, drawn + i, r) == drawn + i)
            drawn[i++] = r;
    } while (i < k);
}

void SortNumbers(NumberSet& numbers) {
    qsizetype i = 0;
    while (i + 1 < numbers.size()) {
        if (numbers[i] > numbers[i + 1]) {
            std::swap(numbers[i], numbers[i + 1]);
            i = 0;
        } else {
            ++i;
        }
    }
}

QString MainLine(const NumberSet& numbers) {
    return JoinNumbers(QStringLiteral(" "), numbers);
}

QString PowerballLine(const NumberSet& numbers) {
    return JoinNumbers(QStringLiteral("Powerball(s): "), numbers);
}
