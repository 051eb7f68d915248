#pragma once

// The schema of the store's file and the steps that bring an older file to it; for store/
// alone.

#include "store/SqliteDatabase.h"

#include <QtGlobal>

namespace StoreSchema {

// The number of steps this program knows: the version it writes.
int Steps();

// A version past every step this program knows is a newer program's file, to be read only;
// past any number of steps a program of this line could reach, or below zero, it is no
// version but a damaged header: one flipped bit above the lowest byte gives such a number.
constexpr qint64 kMostSteps = 255;

// Brings the file to this program's schema through every step it has not had, in one
// change.
bool BringForward(SqliteDatabase& db);

} // namespace StoreSchema
