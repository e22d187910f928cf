#include "scene/data/ToolDefaults.h"

#include "scene/data/SceneObject2D.h"

#include <QSettings>
#include <QtNumeric>

#include <cmath>
#include <limits>

#include <type_traits>

namespace Vorn {

namespace {

// The native store of the application's preferences (not its INI file).
QSettings toolDefaultsStore()
{
    return QSettings(QStringLiteral("MirlowApp"), QStringLiteral("MirlowApp"));
}

// Colours are kept as the ARGB value read as a signed 32-bit number.
bool toolDefaultsReadColor(const QSettings &store, const QString &key, quint32 *out)
{
    const QVariant v = store.value(key);
    bool ok = false;
    const qlonglong value = v.toLongLong(&ok);
    if (!v.isValid() || !ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    *out = quint32(qint32(value));
    return true;
}

bool toolDefaultsReadDouble(const QSettings &store, const QString &key, double lo, double hi, double *out)
{
    const QVariant v = store.value(key);
    bool ok = false;
    const double value = v.toDouble(&ok);
    if (!v.isValid() || !ok || !std::isfinite(value) || value < lo || value > hi)
        return false;
    *out = value;
    return true;
}

bool toolDefaultsReadInt(const QSettings &store, const QString &key, int *out)
{
    const QVariant v = store.value(key);
    bool ok = false;
    const int value = v.toInt(&ok);
    if (!v.isValid() || !ok)
        return false;
    *out = value;
    return true;
}

bool toolDefaultsReadBool(const QSettings &store, const QString &key, bool *out)
{
    const QVariant v = store.value(key);
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

} // namespace

ToolDefaults::ToolDefaults()
{
    load();
}

ToolDefaults &ToolDefaults::instance()
{
    static ToolDefaults defaults;
    return defaults;
}

void ToolDefaults::load()
{
    const QSettings store = toolDefaultsStore();
    toolDefaultsReadColor(store, QStringLiteral("ToolDefaults/strokeColor"), &m_strokeColor);
    toolDefaultsReadDouble(store, QStringLiteral("ToolDefaults/strokeWidth"), 0.0,
                           std::numeric_limits<double>::max(), &m_strokeWidth);
    toolDefaultsReadInt(store, QStringLiteral("ToolDefaults/strokeStyle"), &m_strokeStyle);
    toolDefaultsReadColor(store, QStringLiteral("ToolDefaults/fillColor"), &m_fillColor);
    toolDefaultsReadDouble(store, QStringLiteral("ToolDefaults/fillOpacity"), 0.0, 1.0, &m_fillOpacity);
    toolDefaultsReadBool(store, QStringLiteral("ToolDefaults/isClosed"), &m_closed);
}

void ToolDefaults::save() const
{
    QSettings store = toolDefaultsStore();
    store.setValue(QStringLiteral("ToolDefaults/strokeColor"), int(qint32(m_strokeColor)));
    store.setValue(QStringLiteral("ToolDefaults/strokeWidth"), m_strokeWidth);
    store.setValue(QStringLiteral("ToolDefaults/strokeStyle"), m_strokeStyle);
    store.setValue(QStringLiteral("ToolDefaults/fillColor"), int(qint32(m_fillColor)));
    store.setValue(QStringLiteral("ToolDefaults/fillOpacity"), m_fillOpacity);
    store.setValue(QStringLiteral("ToolDefaults/isClosed"), m_closed);
}

void ToolDefaults::setStrokeColor(quint32 color)
{
    update(m_strokeColor, color);
}

void ToolDefaults::setStrokeWidth(double width)
{
    update(m_strokeWidth, width);
}

void ToolDefaults::setStrokeStyle(int style)
{
    update(m_strokeStyle, style);
}

void ToolDefaults::setFillColor(quint32 color)
{
    update(m_fillColor, color);
}

void ToolDefaults::setFillOpacity(double opacity)
{
    update(m_fillOpacity, opacity);
}

void ToolDefaults::setClosed(bool closed)
{
    update(m_closed, closed);
}

template <typename T>
void ToolDefaults::update(T &slot, T value)
{
    // Doubles compare fuzzily (relative 1e-12), the rest exactly.
    if constexpr (std::is_floating_point_v<T>) {
        if (qFuzzyCompare(slot, value))
            return;
    } else if (slot == value) {
        return;
    }
    slot = value;
    save();
    Q_EMIT changed();
}

void ToolDefaults::applyTo(SceneObject2D *object, bool withClosed) const
{
    if (!object)
        return;
    StrokeFillAttributes &group = object->strokeFill();
    group.strokeColor.set(qint32(m_strokeColor));
    group.strokeWidth.set(m_strokeWidth);
    group.strokeStyle.set(m_strokeStyle);
    group.fillColor.set(qint32(m_fillColor));
    group.fillOpacity.set(m_fillOpacity);
    if (withClosed)
        group.isClosed.set(m_closed);
}

} // namespace Vorn
