#pragma once

class QLineEdit;
class QListWidget;
class QWidget;

namespace Vorn {

// The look and placement shared by the searchable popups (tool search,
// library pickers): a frameless popup window painting its own rounded panel,
// a search field that keeps the focus over a transparent result list.

// Popup flags and the transparent corners around the panel.
void setUpSearchPopupWindow(QWidget *popup);
// The list leaves the focus to the search field, follows the mouse and
// scrolls only vertically.
void setUpSearchPopupList(QListWidget *list);
// The field and list style sheets in the current theme's colours.
void styleSearchPopup(QLineEdit *search, QListWidget *list);
// The rounded panel in the window background with a border (from paintEvent).
void paintSearchPopupPanel(QWidget *popup);
// Centred over the anchor (the popup's parent when null), an eighth of the
// anchor's height below its top; kept where it was without either.
void placeSearchPopup(QWidget *popup, QWidget *anchor);

} // namespace Vorn
