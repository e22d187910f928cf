#include "io/gdtf/GdtfDmxLayout.h"

#include <QMap>

#include <algorithm>

namespace Vorn::GdtfImporter {

namespace {

// A DMXBreak or DMXOffset that is missing or not a number reads as 1, the
// format's default.
int gdtfDmxLayoutNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 1;
}

} // namespace

void GdtfDmxLayout::addGeometry(const QString &name, const QString &top)
{
    if (!name.isEmpty() && !m_topOf.contains(name))
        m_topOf.insert(name, top);
}

int GdtfDmxLayout::addReference(const QString &top, const QString &referenced)
{
    m_references.append({top, referenced, {}});
    return int(m_references.size()) - 1;
}

void GdtfDmxLayout::addBreak(int reference, int dmxBreak, int dmxOffset)
{
    if (reference >= 0 && reference < m_references.size())
        m_references[reference].breaks.append({dmxBreak, dmxOffset});
}

void GdtfDmxLayout::beginMode()
{
    m_openMode.clear();
}

void GdtfDmxLayout::addChannel(const QString &geometry, const QString &dmxBreak, const QString &offset)
{
    m_openMode.append({geometry, dmxBreak, offsetsOf(offset)});
}

int GdtfDmxLayout::endMode()
{
    m_modes.append(std::move(m_openMode));
    m_openMode.clear();
    return int(m_modes.size()) - 1;
}

QList<int> GdtfDmxLayout::offsetsOf(const QString &offset)
{
    QList<int> offsets;
    if (offset.isEmpty() || offset == QLatin1String("None"))
        return offsets;
    const QStringList parts = offset.split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok, 10);
        if (ok)
            offsets.append(value);
    }
    return offsets;
}

void GdtfDmxLayout::applyTo(int modeIndex, DmxMode &mode) const
{
    mode.footprint = 0;
    mode.breakFootprints.clear();
    if (modeIndex < 0 || modeIndex >= m_modes.size())
        return;

    QList<const Reference *> modeReferences;
    for (const Reference &reference : m_references) {
        if (reference.top == mode.geometry)
            modeReferences.append(&reference);
    }

    QMap<int, int> highest;
    const auto use = [&highest](int dmxBreak, int address) {
        int &slot = highest[dmxBreak];
        slot = std::max(slot, address);
    };
    const QLatin1String overwrite("Overwrite");
    for (const Channel &channel : m_modes[modeIndex]) {
        if (channel.offsets.isEmpty())
            continue;
        const QString top = m_topOf.value(channel.geometry);
        bool instanced = false;
        for (const Reference *reference : std::as_const(modeReferences)) {
            if (top.isEmpty() || reference->referenced != top)
                continue;
            instanced = true;
            std::pair<int, int> chosen{channel.dmxBreak == overwrite ? 1 : gdtfDmxLayoutNumber(channel.dmxBreak), 1};
            if (channel.dmxBreak == overwrite) {
                if (!reference->breaks.isEmpty())
                    chosen = reference->breaks.constLast();
            } else {
                for (const auto &candidate : reference->breaks) {
                    if (candidate.first == chosen.first) {
                        chosen = candidate;
                        break;
                    }
                }
            }
            for (int offset : channel.offsets)
                use(chosen.first, chosen.second - 1 + offset);
        }
        if (instanced)
            continue;
        const int dmxBreak = channel.dmxBreak == overwrite ? 1 : gdtfDmxLayoutNumber(channel.dmxBreak);
        for (int offset : channel.offsets)
            use(dmxBreak, offset);
    }

    mode.breakFootprints = highest;
    for (auto it = highest.cbegin(); it != highest.cend(); ++it)
        mode.footprint += it.value();
}

} // namespace Vorn::GdtfImporter
