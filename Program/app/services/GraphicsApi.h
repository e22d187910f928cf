#pragma once

#include <QString>

namespace Vorn {

// GraphicsApi: the rendering backend the GPU canvas asks for. The process holds
// one current value, chosen by the program entry from the settings before any
// window exists and never changed afterwards.
enum class GraphicsApi { Direct3D11 = 0, Direct3D12 = 1 };

// "d3d12" for Direct3D12, "d3d11" for anything else.
QString graphicsApiName(GraphicsApi api);
// Trimmed, case-insensitive "d3d11"/"direct3d11" or "d3d12"/"direct3d12";
// anything else gives the fallback.
GraphicsApi parseGraphicsApi(const QString &text, GraphicsApi fallback);

GraphicsApi graphicsApi();
void setGraphicsApi(GraphicsApi api);

// Whether a Direct3D 12 rendering interface can be created in this process;
// probed once. Always false where Qt offers no Direct3D 12 backend.
bool isD3D12Available();

} // namespace Vorn
