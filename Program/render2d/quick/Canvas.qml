import QtQuick
import QtQuick.Shapes
import Vorn.Canvas 1.0

// Host scene of the Qt Quick canvas: the item draws the renderables; grid,
// selection outline and interaction chrome are world-space shapes drawn under
// the item's camera matrix, so pan and zoom only change transforms.
Item {
    id: rootCanvas
    anchors.fill: parent

    // Strokes stay a fixed number of pixels wide at every zoom. Qt 6.4's
    // ShapePath has no cosmetic strokes, so the width is divided by the
    // layer's scale (the length of the matrix's first column).
    function cosmeticWidth(width, m) {
        const scale = Math.sqrt(m.m11 * m.m11 + m.m21 * m.m21)
        return scale > 0 ? width / scale : width
    }

    function strokeStyleFor(dash) {
        return dash === 0 ? ShapePath.SolidLine : ShapePath.DashLine
    }

    function dashPatternFor(dash) {
        switch (dash) {
        case 1: return [4, 4]
        case 2: return [1, 2]
        case 3: return [4, 2, 1, 2]
        case 4: return [4, 2, 1, 2, 1, 2]
        default: return [1, 0]
        }
    }

    Item {
        id: gridLayer
        anchors.fill: parent
        z: 0
        transform: Matrix4x4 { matrix: scene.cameraMatrix }
        Repeater {
            model: scene.gridShapes
            delegate: Shape {
                ShapePath {
                    strokeColor: modelData.stroke
                    strokeWidth: rootCanvas.cosmeticWidth(modelData.width, scene.cameraMatrix)
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap
                    PathSvg { path: modelData.svg }
                }
            }
        }
    }

    // The item bakes painter-order depth into its vertices; its own layer
    // keeps the shapes' depth values from fighting with it.
    SceneCanvas {
        id: scene
        objectName: "sceneCanvas"
        anchors.fill: parent
        z: 1
        layer.enabled: sgLayerEnabled
        layer.samples: sgLayerSamples
    }

    Item {
        id: selectionLayer
        anchors.fill: parent
        z: 2
        transform: Matrix4x4 { matrix: scene.selectionMatrix }
        Repeater {
            model: scene.selectionShapes
            delegate: Shape {
                asynchronous: true
                ShapePath {
                    strokeColor: modelData.stroke
                    strokeWidth: rootCanvas.cosmeticWidth(modelData.width, scene.selectionMatrix)
                    fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    capStyle: ShapePath.RoundCap
                    PathSvg { path: modelData.svg }
                }
            }
        }
    }

    Item {
        id: chromeLayer
        anchors.fill: parent
        z: 3
        transform: Matrix4x4 { matrix: scene.cameraMatrix }
        Repeater {
            model: scene.chromeShapes
            delegate: Shape {
                ShapePath {
                    strokeColor: modelData.stroke
                    strokeWidth: rootCanvas.cosmeticWidth(modelData.width, scene.cameraMatrix)
                    fillColor: modelData.fill
                    joinStyle: ShapePath.RoundJoin
                    capStyle: ShapePath.RoundCap
                    strokeStyle: rootCanvas.strokeStyleFor(modelData.dash)
                    dashPattern: rootCanvas.dashPatternFor(modelData.dash)
                    PathSvg { path: modelData.svg }
                }
            }
        }
    }

    Item {
        id: hudLayer
        anchors.fill: parent
        z: 4
    }
}
