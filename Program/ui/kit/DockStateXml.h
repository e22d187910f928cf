#pragma once

#include <QByteArray>
#include <QSize>

namespace Vorn {

// dockStateXml: a saved dock state as XML: the bytes unchanged when they begin
// with "<?xml", else their qUncompress (empty when that fails).
QByteArray dockStateXml(const QByteArray &state);

// dockLayoutExtent: the size a layout was drawn for: the width is the sum of
// the sizes of the shallowest side-by-side ("|") splitter of the docked
// (non-floating) containers, the height that of the shallowest stacked ("-")
// splitter; among several at that depth the largest sum counts. A dimension
// without such a splitter is -1; both are -1 when the XML cannot be read.
QSize dockLayoutExtent(const QByteArray &xml);

} // namespace Vorn
