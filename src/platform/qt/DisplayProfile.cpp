#include "platform/qt/DisplayProfile.h"

#include <QGuiApplication>

#if ORVANEL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <qguiapplication_platform.h>
#endif

namespace platform {

QByteArray ScreenColourProfile() {
#if ORVANEL_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return QByteArray();
    const Atom atom = XInternAtom(display, "_ICC_PROFILE", True);
    if (atom == None) return QByteArray();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A profile is a few kilobytes; 16 MiB (in 32-bit units) bounds a hostile property.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 4L << 20, False,
                                          AnyPropertyType, &type, &format, &items, &after, &data);
    QByteArray profile;
    if (status == Success && data && format == 8 && items > 0 && after == 0)
        profile = QByteArray(reinterpret_cast<const char*>(data), qsizetype(items));
    if (data) XFree(data);
    return profile;
#else
    return QByteArray();
#endif
}

}  // namespace platform
