// The saved dock arrangement ("mainWindow/state-v3", restored at every start)
// and the layouts of the same form: a compressed XML document holding the
// main window's own state in base64, or a layout of nested splitters. The
// mutator decodes both layers, mutates the XML or the window's state bytes,
// and encodes them again, so that mutations get past the compression.

#include "FuzzDockWindow.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "ui/kit/DockStateXml.h"

#include <QCoreApplication>

#include <cstring>

VORN_FUZZ_TARGET(DockState)
{
    VornFuzz::ensureApplication();
    const QByteArray state = VornFuzz::inputBytes(data, size);
    VornFuzz::DockWindow &window = VornFuzz::DockWindow::shared();
    if (window.manager->restoreState(state, 0)) {
        // What the program does next with a restored arrangement: lay it
        // out, resize it, save it.
        window.window.resize(900, 700);
        QCoreApplication::processEvents();
        (void)window.manager->saveState(0);
    }
    (void)Vorn::dockLayoutExtent(Vorn::dockStateXml(state));
    return 0;
}

#ifdef VORN_FUZZ_ENGINE
VORN_FUZZ_MUTATOR(DockState)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool plain = input.startsWith("<?xml");
    QByteArray xml = Vorn::dockStateXml(input);
    if (xml.isEmpty() || seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const qsizetype from = xml.indexOf("<MainWindow>");
    const qsizetype to = xml.indexOf("</MainWindow>");
    if (from >= 0 && to > from && seed % 4 != 1) {
        // The window's own state, decoded from base64.
        const qsizetype start = from + 12;
        QByteArray window = QByteArray::fromBase64(xml.mid(start, to - start));
        const qsizetype used = window.size();
        window.resize(used + 64);
        const size_t made = LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(window.data()), size_t(used),
                                             size_t(window.size()));
        window.resize(qsizetype(made));
        xml.replace(start, to - start, window.toBase64());
    } else {
        const qsizetype used = xml.size();
        xml.resize(used + 64);
        const size_t made =
            LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(xml.data()), size_t(used), size_t(xml.size()));
        xml.resize(qsizetype(made));
    }
    const QByteArray out = plain ? xml : qCompress(xml);
    if (size_t(out.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.constData(), size_t(out.size()));
    return size_t(out.size());
}
#endif
