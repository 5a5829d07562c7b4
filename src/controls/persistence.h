#pragma once

#include <QColor>
#include <QStringList>

class ListBox;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class plistDict;

// Not called by the program, but part of the documents' interface, for whoever keeps a window's state in a file.
//
// Keeps colours and the states of controls in a node, as ordinary entries. Set stores the present state. Get puts
// the stored state back, and stores the present one first if there is none. Append needs an array node.
//
// A control's key is its object name. That of a list box or pop-up menu also holds its index in its control array:
// "speed.2" for "speed(2)", and "speed.-1" for a control that is in none.

void SetColor(plistDict& node, const QString& key, const QColor& color);
QColor GetColor(plistDict& node, const QString& key, const QColor& fallback = Qt::black);
void AppendColor(plistDict& node, const QColor& color);

/// A window's title and frame are kept for the record only: GetWindow puts nothing back.
void SetWindow(plistDict& node, const QString& key, const QWidget& window);
inline void GetWindow(plistDict&, const QString&, QWidget&) {}
void AppendWindow(plistDict& node, const QWidget& window);

void SetListbox(plistDict& node, const ListBox& list);
/// Adds the stored rows to those that the list holds.
void GetListbox(plistDict& node, ListBox& list, bool select);
void AppendListbox(plistDict& node, const ListBox& list);

void SetPopup(plistDict& node, const QComboBox& menu);
/// Adds the stored rows to those that the menu holds.
void GetPopup(plistDict& node, QComboBox& menu, bool select);
void AppendPopup(plistDict& node, const QComboBox& menu);

void SetList(plistDict& node, const QString& key, const QStringList& list, int first, int last);
/// With a `first` other than 0 the texts follow an empty one.
QStringList GetList(plistDict& node, const QString& key, int first);
void AppendList(plistDict& node, const QStringList& list, int first, int last);

void SetEditField(plistDict& node, const QLineEdit& field);
void GetEditField(plistDict& node, QLineEdit& field);
void SetStaticText(plistDict& node, const QLabel& label);
void GetStaticText(plistDict& node, QLabel& label);
void SetCheckbox(plistDict& node, const QAbstractButton& box);
void GetCheckbox(plistDict& node, QAbstractButton& box);
inline constexpr auto SetRadio = SetCheckbox;
inline constexpr auto GetRadio = GetCheckbox;
