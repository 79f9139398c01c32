#pragma once

class QFont;
class QWidget;

// The platform's default fonts given to every window. Automatic picks the text font for
// text-editing controls and the interface font for everything else.
enum class DefaultFontKind { Automatic = 0, Interface = 1, Text = 2 };

QFont defaultFont(DefaultFontKind kind);
void applyDefaultFont(QFont &font, DefaultFontKind kind = DefaultFontKind::Automatic);
// The widget's children inherit the font unless they set their own.
void applyDefaultFont(QWidget *widget, DefaultFontKind kind = DefaultFontKind::Automatic);
