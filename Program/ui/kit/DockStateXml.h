#pragma once

#include <QByteArray>
#include <QSize>

namespace Vorn {

// The largest uncompressed dock state taken: far beyond any real window's.
inline constexpr quint32 kDockStateMaxBytes = 16 * 1024 * 1024;

// dockStateXml: a saved dock state as XML: the bytes unchanged when they begin
// with "<?xml", else their qUncompress (empty when that fails, or when the
// size it declares is over kDockStateMaxBytes).
QByteArray dockStateXml(const QByteArray &state);

// dockLayoutExtent: the size a layout was drawn for: the width is the sum of
// the sizes of the shallowest side-by-side ("|") splitter of the docked
// (non-floating) containers, the height that of the shallowest stacked ("-")
// splitter; among several at that depth the largest sum counts. A dimension
// without such a splitter is -1; both are -1 when the XML cannot be read.
QSize dockLayoutExtent(const QByteArray &xml);

} // namespace Vorn
