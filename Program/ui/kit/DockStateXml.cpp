#include "ui/kit/DockStateXml.h"

#include "ui/kit/DockLayoutTree.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <vector>

namespace Vorn {

QByteArray dockStateXml(const QByteArray &state)
{
    if (state.startsWith("<?xml"))
        return state;
    // qUncompress allocates the size the first four bytes declare before it
    // reads any data: one damaged byte there asks for gigabytes. A real state
    // is a few kilobytes, and a smaller declared size still uncompresses (the
    // buffer grows), so a larger one is damage.
    if (state.size() < 4)
        return QByteArray();
    const quint32 declared = (quint32(uchar(state[0])) << 24) | (quint32(uchar(state[1])) << 16)
                             | (quint32(uchar(state[2])) << 8) | quint32(uchar(state[3]));
    if (declared > kDockStateMaxBytes)
        return QByteArray();
    return qUncompress(state);
}

QSize dockLayoutExtent(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    // Per open splitter: its orientation and depth; sizes are read from its
    // "Sizes" child.
    struct Open
    {
        bool horizontal;
        int depth;
    };
    std::vector<Open> splitters;
    bool docked = false;
    int bestDepth[2] = {INT_MAX, INT_MAX};
    int bestSum[2] = {-1, -1};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("Container")) {
                docked = reader.attributes().value(QLatin1String("Floating")) != QLatin1String("1");
                splitters.clear();
            } else if (name == QLatin1String("Splitter")) {
                const bool horizontal = reader.attributes().value(QLatin1String("Orientation")) == QLatin1String("|");
                splitters.push_back({horizontal, int(splitters.size()) + 1});
            } else if (name == QLatin1String("Sizes") && docked && !splitters.empty()) {
                const Open open = splitters.back();
                const QString text = reader.readElementText();
                int sum = 0;
                for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    sum = dockLayoutAddSizes(sum, std::clamp(token.toInt(), 0, kDockLayoutMaxSize));
                const int axis = open.horizontal ? 0 : 1;
                if (open.depth < bestDepth[axis]) {
                    bestDepth[axis] = open.depth;
                    bestSum[axis] = sum;
                } else if (open.depth == bestDepth[axis] && sum > bestSum[axis]) {
                    bestSum[axis] = sum;
                }
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("Splitter") && !splitters.empty())
                splitters.pop_back();
            else if (reader.name() == QLatin1String("Container"))
                docked = false;
        }
    }
    if (reader.hasError())
        return QSize(-1, -1);
    return QSize(bestSum[0], bestSum[1]);
}

} // namespace Vorn
