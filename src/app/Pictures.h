#pragma once
// The tool's pictures, drawn when they are needed: the product logo at the foot of the server
// column, the controller picture shown on a Pellion controller, and the wait window's picture.
// The icon is the one picture not drawn here: it is the icon file the desktop shows.

#include <QIcon>
#include <QPixmap>

namespace ombrel::app {

QPixmap productLogo(int width);
QPixmap controllerPicture(int width);
QPixmap waitPicture(int width);

// The tool's icon, at every size the desktop's icon theme gets it.
QIcon applicationIcon();

}  // namespace ombrel::app
