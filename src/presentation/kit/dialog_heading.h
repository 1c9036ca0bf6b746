#pragma once

class QDialog;
class QLabel;

// The heading at the top of a dialog: its window title in bold, larger type. A window manager may
// draw no title bar at all; the heading shows the dialog's title inside it all the same.
QLabel* dialogHeading(QDialog* dialog);
