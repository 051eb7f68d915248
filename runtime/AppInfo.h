#pragma once

#include <QString>

// The program's version data, as a Windows version resource would carry it.
namespace App {

QString ProductName();
QString Title(); // the short application title used by message boxes
int Major();
int Minor();
int Revision();
QString CompanyName(); // the maker's web address as the user reads it
QString Comments();    // the disclaimer
QString Path();        // the folder that holds the program

// Whether the program keeps its files (settings, tickets and results) beside itself: its
// folder can be written to and is not part of an installation (a share/orvanta folder beside
// it). Root may write to the system's program folder, but an installed program's files
// belong to the user.
bool KeepsFilesBesideProgram(const QString& programFolder);

// "Version 1.9 (build 25)": the caption of every version label.
QString VersionCaption();

} // namespace App
