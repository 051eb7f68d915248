#pragma once

class QWidget;

// Marks a widget as pure decoration (a text's shadow copy, a row of dots leading the eye):
// it is still drawn, but screen readers are told it is not showing, so that a reader meets
// each piece of information once and no noise in between.
void HideFromScreenReaders(QWidget* decoration);

// Whether the widget was marked as decoration.
bool IsHiddenFromScreenReaders(const QWidget* widget);
