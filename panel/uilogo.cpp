// SPDX-License-Identifier: MIT
// The panel's logo: a ball in its ring and the letters QRV, 100 by 64
// pixels in four colours, the transparent one taking the button's background.
#include "uilogo.h"

#include <X11/xpm.h>
#include <Xm/Xm.h>

namespace {

// clang-format off
const char* const logo[] = {
    "100 64 4 1",
    "  c None",
    ". c white",
    "o c #e8b830",
    "x c #101848",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                              x                                                                     ",
    "                        xxxxxxxxxxxxx                                                               ",
    "                     xxxxxxxxxoxxxxxxxxx                                                            ",
    "                   xxxxxoooooooooooooxxxxx                                                          ",
    "                 xxxxoooooooooooooooooooxxxx                                                        ",
    "                xxxoooooooooooooooooooooooxxx                                                       ",
    "               xxxoooooooooooooooooooooooooxxx                                                      ",
    "              xxxoooooooooooooooooooooooooooxxx                                                     ",
    "             xxoooooooooooooooooooooooooooooooxx                                                    ",
    "            xxoooooooooooooooooooooooooooooooooxx                                                   ",
    "           xxxooooo.......oooooooooooooooooooooxxx                                                  ",
    "          xxxooooo.........oooooooooooooooooooooxxx                                                 ",
    "          xxooooo...........oooooooooooooooooooooxx                                                 ",
    "         xxoooooo...........ooooooooooooooooooooooxx                                                ",
    "         xxoooooo...........ooooooooooooooooooooooxx            ......    ........    ..      ..    ",
    "        xxooooooo...........oooooooooooooooooooooooxx           ......    ........    ..      ..    ",
    "        xxooooooo...........oooooooooooooooooooooooxx           ......    ........    ..      ..    ",
    "      xxxxooooooo...........oooooooooooooooooooooooxxxx       ..      ..  ..      ..  ..      ..    ",
    "    xxxxxoooooooo...........ooooooooooooooooooooooooxxxxx     ..      ..  ..      ..  ..      ..    ",
    "  xxxx xxooooooooo.........oooooooooooooooooooooooooxx xxxx   ..      ..  ..      ..  ..      ..    ",
    "xxxx   xxoooooooooo.......ooooooooooooooooooooooooooxx   xxxx ..      ..  ..      ..  ..      ..    ",
    "xx     xxoooooooooooooooooooooooooooooooooooooooooooxx     xxx..      ..  ..      ..  ..      ..    ",
    "x      xxoooooooooooooooooooooooooooooooooooooooooooxx      xx..      ..  ..      ..  ..      ..    ",
    "       xxoooooooooooooooooooooooooooooooooooooooooooxx       x..      ..  ........    ..      ..    ",
    "      xxoooooooooooooooooooooooooooooooooooooooooooooxx      x..      ..  ........    ..      ..    ",
    "       xxoooooooooooooooooooooooooooooooooooooooooooxx       x..      ..  ........    ..      ..    ",
    "x      xxoooooooooooooooooooooooooooooooooooooooooooxx      xx..  ..  ..  ..  ..      ..      ..    ",
    "xx     xxoooooooooooooooooooooooooooooooooooooooooooxx     xxx..  ..  ..  ..  ..      ..      ..    ",
    "xxxx   xxoooooooooooooooooooooooooooooooooooooooooooxx   xxxx ..  ..  ..  ..  ..      ..      ..    ",
    "  xxxx xxoooooooooooooooooooooooooooooooooooooooooooxx xxxx   ..    ..    ..    ..      ..  ..      ",
    "    xxxxxxoooooooooooooooooooooooooooooooooooooooooxxxxxx     ..    ..    ..    ..      ..  ..      ",
    "      xxxxxxxxoooooooooooooooooooooooooooooooooxxxxxxxx       ..    ..    ..    ..      ..  ..      ",
    "        xxxxxxxxxxxxxoooooooooooooooooooxxxxxxxxxxxxx           ....  ..  ..      ..      ..        ",
    "        xxoooooxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxoooooxx           ....  ..  ..      ..      ..        ",
    "         xxoooooooooooooxxxxxxxxxxxxxoooooooooooooxx            ....  ..  ..      ..      ..        ",
    "         xxoooooooooooooooooooooooooooooooooooooooxx                                                ",
    "          xxoooooooooooooooooooooooooooooooooooooxx                                                 ",
    "          xxxoooooooooooooooooooooooooooooooooooxxx                                                 ",
    "           xxxoooooooooooooooooooooooooooooooooxxx                                                  ",
    "            xxoooooooooooooooooooooooooooooooooxx                                                   ",
    "             xxoooooooooooooooooooooooooooooooxx                                                    ",
    "              xxxoooooooooooooooooooooooooooxxx                                                     ",
    "               xxxoooooooooooooooooooooooooxxx                                                      ",
    "                xxxoooooooooooooooooooooooxxx                                                       ",
    "                 xxxxoooooooooooooooooooxxxx                                                        ",
    "                   xxxxxoooooooooooooxxxxx                                                          ",
    "                     xxxxxxxxxoxxxxxxxxx                                                            ",
    "                        xxxxxxxxxxxxx                                                               ",
    "                              x                                                                     ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    "

};
// clang-format on

}  // namespace

// Reads the button's current background and depth, so the pixmap is built to match the button as
// it is at the time of the call; changing the background later leaves the old colour in the
// pixmap's blank area.
void SetWidgetPixmap(Widget button)
{
    // A null widget is returned from at once rather than passed to Xt.
    if (!button)
        return;
    // Zero stays in each if the resource cannot be read; XtVaGetValues fills both from one list,
    // ended by nullptr.
    Pixel background = 0;
    int depth = 0;
    // XmNdepth is read into an int here and converted to the unsigned field that libXpm expects
    // further down.
    XtVaGetValues(button, XmNbackground, &background, XmNdepth, &depth, nullptr);
    // A colour symbol with no name is matched by libXpm against the colour values in the image's
    // header rather than against symbolic names. The image's None entry is therefore drawn in the
    // button's own background pixel instead of being left transparent. No shape mask is requested
    // further down, so this substitution alone makes the blank area blend into the button.
    XpmColorSymbol none{nullptr, const_cast<char*>("none"), background};
    // Value-initialised, so every field that the valuemask does not name is zero, including the
    // ones that libXpm fills in on return.
    XpmAttributes attributes{};
    // libXpm reads only the inputs named here. Without XpmDepth it would create the pixmap at the
    // screen's default depth, which need not be the button's depth, and a label pixmap of the
    // wrong depth cannot be drawn on the widget.
    attributes.valuemask = XpmColorSymbols | XpmCloseness | XpmDepth;
    attributes.colorsymbols = &none;
    attributes.numsymbols = 1;
    // 65535 is the largest closeness, which is the distance allowed on each RGB channel. When one
    // of the four colours cannot be allocated exactly, libXpm may take any colour already in the
    // colormap. On a full colormap the logo is then shown in near colours rather than the call
    // failing.
    attributes.closeness = 65535;
    // Taken from the button, so the image matches the window it is drawn into, even where that is
    // not the root window's depth.
    attributes.depth = static_cast<unsigned>(depth);
    // The display and screen come from the widget, so the pixmap lives on the same server
    // connection and screen as the button.
    Display* display = XtDisplay(button);
    Pixmap pixmap = 0;
    // The root window of the button's screen serves only as the drawable that tells libXpm which
    // screen to create on. The call therefore works even before the button has a window of its
    // own. The nullptr in the shape-mask position means no mask pixmap is produced.
    if (XpmCreatePixmapFromData(display, RootWindowOfScreen(XtScreen(button)), const_cast<char**>(logo), &pixmap,
                                nullptr, &attributes) != XpmSuccess)
        return;  // the button keeps its text
    // Both resources are set in one call, so the button switches from its text to the image in a
    // single step; the widget keeps referring to the pixmap from then on.
    XtVaSetValues(button, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pixmap, nullptr);
    // Releases whatever libXpm stored into the attributes during the call; the pixmap set on the
    // button is not affected.
    XpmFreeAttributes(&attributes);
}
