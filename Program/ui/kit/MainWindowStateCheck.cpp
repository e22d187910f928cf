#include "ui/kit/MainWindowStateCheck.h"

#include <QDataStream>

#include <climits>

namespace Vorn {

namespace {

// Markers of Qt's main window layout stream.
constexpr quint8 kStateDockAreas = 0xfd;
constexpr quint8 kStateFloatingTabs = 0xf9;
constexpr quint8 kStateToolBars = 0xfc;
constexpr quint8 kStateToolBarsOld = 0xfe;
constexpr quint8 kInfoSequence = 0xfc;
constexpr quint8 kInfoTabs = 0xfa;
constexpr quint8 kInfoWidget = 0xfb;

// Limits: four dock areas and tool bar sides; QWIDGETSIZE_MAX for sizes and
// positions; nesting and counts far beyond any window's, so that a damaged
// count ends the check instead of a long loop, and the recursion stays short.
constexpr qint32 kStateAreas = 4;
constexpr qint32 kStateMaxSize = 16777215;
constexpr qint32 kStateMaxCoordinate = 1 << 24;
constexpr int kStateMaxDepth = 32;
constexpr qint32 kStateMaxItems = 256;

class MainWindowStateReader
{
public:
    explicit MainWindowStateReader(const QByteArray &state)
        : m_stream(state)
    {
    }

    bool check(int version)
    {
        qint32 marker = 0;
        qint32 stored = 0;
        m_stream >> marker >> stored;
        if (!ok() || marker != 0xff)
            return fail(QStringLiteral("no main window state marker"));
        if (stored != version)
            return fail(QStringLiteral("state version %1, not %2").arg(stored).arg(version));
        bool seenDocks = false;
        while (!m_stream.atEnd()) {
            quint8 section = 0;
            m_stream >> section;
            switch (section) {
            case kStateDockAreas:
                if (seenDocks)
                    return fail(QStringLiteral("dock areas twice"));
                seenDocks = true;
                if (!dockAreas())
                    return false;
                break;
            case kStateFloatingTabs:
                if (!rect(true) || !info(0))
                    return fail(QStringLiteral("damaged floating tab group"));
                break;
            case kStateToolBars:
            case kStateToolBarsOld:
                if (!toolBars(section == kStateToolBars))
                    return fail(QStringLiteral("damaged tool bar lines"));
                break;
            default:
                return fail(QStringLiteral("unknown section 0x%1").arg(section, 2, 16, QLatin1Char('0')));
            }
        }
        return ok() || fail(QStringLiteral("the state ends early"));
    }

    QString error() const { return m_error; }

private:
    bool ok() const { return m_stream.status() == QDataStream::Ok; }

    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    bool int32(qint32 *value, qint32 low, qint32 high)
    {
        m_stream >> *value;
        return ok() && *value >= low && *value <= high;
    }

    bool size()
    {
        qint32 w = 0;
        qint32 h = 0;
        return int32(&w, -1, kStateMaxSize) && int32(&h, -1, kStateMaxSize);
    }

    // A QRect as stored (left, top, right, bottom); `floating` rectangles
    // may lie anywhere on the desktop.
    bool rect(bool floating)
    {
        const qint32 low = floating ? -kStateMaxCoordinate : -1;
        qint32 v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!int32(&v, low, kStateMaxCoordinate))
                return false;
        }
        return true;
    }

    bool name()
    {
        QString text;
        m_stream >> text;
        return ok() && text.size() <= 1024;
    }

    bool dockAreas()
    {
        qint32 count = 0;
        if (!int32(&count, 0, kStateAreas))
            return fail(QStringLiteral("dock area count out of range"));
        bool seen[kStateAreas] = {};
        for (qint32 i = 0; i < count; ++i) {
            qint32 area = -1;
            if (!int32(&area, 0, kStateAreas - 1) || seen[area])
                return fail(QStringLiteral("dock area index out of range or repeated"));
            seen[area] = true;
            if (!size() || !info(0))
                return fail(QStringLiteral("damaged dock area %1").arg(area));
        }
        if (!size())
            return fail(QStringLiteral("damaged centre size"));
        for (int corner = 0; corner < 4; ++corner) {
            qint32 area = 0;
            m_stream >> area;
            if (!ok()
                || (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea
                    && area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea))
                return fail(QStringLiteral("corner %1 names no dock area").arg(corner));
        }
        return true;
    }

    // One splitter or tab group of a dock area, with its items.
    bool info(int depth)
    {
        if (depth > kStateMaxDepth)
            return fail(QStringLiteral("dock areas nested deeper than %1").arg(kStateMaxDepth));
        quint8 kind = 0;
        m_stream >> kind;
        if (!ok() || (kind != kInfoSequence && kind != kInfoTabs))
            return false;
        qint32 current = -1;
        if (kind == kInfoTabs && !int32(&current, -1, kStateMaxItems))
            return false;
        quint8 orientation = 0;
        m_stream >> orientation;
        if (!ok() || (orientation != Qt::Horizontal && orientation != Qt::Vertical))
            return false;
        qint32 count = 0;
        if (!int32(&count, 0, kStateMaxItems) || current >= count)
            return false;
        for (qint32 i = 0; i < count; ++i) {
            quint8 item = 0;
            m_stream >> item;
            if (!ok())
                return false;
            if (item == kInfoWidget) {
                quint8 flags = 0;
                if (!name())
                    return false;
                m_stream >> flags;
                if (!ok() || flags > 3)
                    return false;
                // Floating: x, y, width and height; docked: position, size
                // and the minimum and maximum Qt ignores on reading.
                qint32 v = 0;
                if (flags & 2) {
                    if (!int32(&v, -kStateMaxCoordinate, kStateMaxCoordinate)
                        || !int32(&v, -kStateMaxCoordinate, kStateMaxCoordinate) || !int32(&v, 0, kStateMaxSize)
                        || !int32(&v, 0, kStateMaxSize))
                        return false;
                } else if (!int32(&v, -1, kStateMaxSize) || !int32(&v, -1, kStateMaxSize) || !int32(&v, INT_MIN, INT_MAX)
                           || !int32(&v, INT_MIN, INT_MAX)) {
                    return false;
                }
            } else if (item == kInfoSequence) {
                qint32 v = 0;
                if (!int32(&v, -1, kStateMaxSize) || !int32(&v, -1, kStateMaxSize) || !int32(&v, INT_MIN, INT_MAX)
                    || !int32(&v, INT_MIN, INT_MAX) || !info(depth + 1))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    bool toolBars(bool packed)
    {
        qint32 lines = 0;
        if (!int32(&lines, 0, kStateMaxItems))
            return false;
        for (qint32 line = 0; line < lines; ++line) {
            qint32 side = 0;
            qint32 count = 0;
            if (!int32(&side, 0, kStateAreas - 1) || !int32(&count, 0, kStateMaxItems))
                return false;
            for (qint32 i = 0; i < count; ++i) {
                quint8 shown = 0;
                if (!name())
                    return false;
                m_stream >> shown;
                qint32 v = 0;
                if (!ok() || shown > 3 || !int32(&v, -1, kStateMaxSize) || !int32(&v, -1, kStateMaxSize))
                    return false;
                if (packed) {
                    quint32 geometry[2] = {};
                    m_stream >> geometry[0] >> geometry[1];
                } else if (!rect(true)) {
                    return false;
                }
                if (!ok())
                    return false;
            }
        }
        return true;
    }

    QDataStream m_stream;
    QString m_error;
};

} // namespace

bool checkMainWindowState(const QByteArray &state, int version, QString *error)
{
    MainWindowStateReader reader(state);
    if (reader.check(version))
        return true;
    if (error)
        *error = reader.error().isEmpty() ? QStringLiteral("damaged main window state") : reader.error();
    return false;
}

} // namespace Vorn
