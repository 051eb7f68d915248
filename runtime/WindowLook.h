#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

// Frames draw their caption in the border line, and a check box can sit on a frame's top
// edge where a caption would be.
void UseClassicFrames(QWidget* window);

// Sets one colour of a widget's palette in every state (active, inactive, disabled).
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

// Draws vector artwork at the screen's own resolution, so it stays sharp when the
// desktop scales the window; transparent where the picture is missing.
QPixmap RenderPicture(const QString& resource, QSize size, qreal pixelRatio);

// Reads a picture file into the pixmap cache ahead of time, where any later load of the
// same file (a style sheet's image among them) finds it ready.
void PreloadPicture(const QString& resource);
