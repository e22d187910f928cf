import QtQuick
import QtQuick3D
import Vorn.Viewport3D 1.0

// The transform gizmo: move arrows along the document axes, rotate rings and
// scale sticks in the selection's own frame, a uniform-scale cube. One gizmo
// unit is about one pixel (unitScale). Every handle is a Model named
// "gizmo:<op>:<axis>".
Node {
    id: gizmo
    property real unitScale: 1
    readonly property int mode: viewport ? viewport.gizmoMode : 0
    readonly property string hot: viewport ? viewport.gizmoActiveHandle : ""
    readonly property color colourX: "#e5493f"
    readonly property color colourUp: "#3f8fe5"
    readonly property color colourY: "#4fc24f"
    readonly property color colourUniform: "#d8d8d8"
    visible: viewport ? viewport.gizmoVisible : false
    scale: Qt.vector3d(unitScale, unitScale, unitScale)

    component MoveArrow: Node {
        id: arrow
        property color colour: "white"
        property string handleName: ""
        Model {
            objectName: arrow.handleName
            source: "#Cylinder"
            pickable: gizmo.mode === 1 && gizmo.visible
            y: 31
            scale: Qt.vector3d(0.045, 0.62, 0.045)
            materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting
                                           diffuseColor: gizmo.hot === arrow.handleName ? "#ffd400" : arrow.colour } ]
        }
        Model {
            objectName: arrow.handleName
            source: "#Cone"
            pickable: gizmo.mode === 1 && gizmo.visible
            y: 62
            scale: Qt.vector3d(0.16, 0.28, 0.16)
            materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting
                                           diffuseColor: gizmo.hot === arrow.handleName ? "#ffd400" : arrow.colour } ]
        }
    }

    component ScaleStick: Node {
        id: stick
        property color colour: "white"
        property string handleName: ""
        Model {
            objectName: stick.handleName
            source: "#Cylinder"
            pickable: gizmo.mode === 3 && gizmo.visible
            y: 27.5
            scale: Qt.vector3d(0.035, 0.55, 0.035)
            materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting
                                           diffuseColor: gizmo.hot === stick.handleName ? "#ffd400" : stick.colour } ]
        }
        Model {
            objectName: stick.handleName
            source: "#Cube"
            pickable: gizmo.mode === 3 && gizmo.visible
            y: 58
            scale: Qt.vector3d(0.1, 0.1, 0.1)
            materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting
                                           diffuseColor: gizmo.hot === stick.handleName ? "#ffd400" : stick.colour } ]
        }
    }

    component Ring: Model {
        id: ring
        property color colour: "white"
        pickable: gizmo.mode === 2 && gizmo.visible
        geometry: TorusGeometry { ringRadius: 62; tubeRadius: 2.6 }
        materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting; cullMode: Material.NoCulling
                                       diffuseColor: gizmo.hot === ring.objectName ? "#ffd400" : ring.colour } ]
    }

    Node {
        visible: gizmo.mode === 1
        MoveArrow { handleName: "gizmo:move:y"; colour: gizmo.colourUp }
        MoveArrow { handleName: "gizmo:move:x"; colour: gizmo.colourX; eulerRotation: Qt.vector3d(0, 0, -90) }
        MoveArrow { handleName: "gizmo:move:z"; colour: gizmo.colourY; eulerRotation: Qt.vector3d(90, 0, 0) }
    }

    Node {
        rotation: viewport ? viewport.gizmoFrame : Qt.quaternion(1, 0, 0, 0)
        Node {
            visible: gizmo.mode === 2
            Ring { objectName: "gizmo:rotate:n"; colour: gizmo.colourUp }
            Ring { objectName: "gizmo:rotate:u"; colour: gizmo.colourX; eulerRotation: Qt.vector3d(0, 0, 90) }
            Ring { objectName: "gizmo:rotate:v"; colour: gizmo.colourY; eulerRotation: Qt.vector3d(90, 0, 0) }
        }
        Node {
            visible: gizmo.mode === 3
            ScaleStick { handleName: "gizmo:scale:n"; colour: gizmo.colourUp }
            ScaleStick { handleName: "gizmo:scale:u"; colour: gizmo.colourX; eulerRotation: Qt.vector3d(0, 0, -90) }
            ScaleStick { handleName: "gizmo:scale:v"; colour: gizmo.colourY; eulerRotation: Qt.vector3d(90, 0, 0) }
            Model {
                objectName: "gizmo:scale:uniform"
                source: "#Cube"
                pickable: gizmo.mode === 3 && gizmo.visible
                scale: Qt.vector3d(0.14, 0.14, 0.14)
                materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting
                                               diffuseColor: gizmo.hot === "gizmo:scale:uniform" ? "#ffd400" : gizmo.colourUniform } ]
            }
        }
    }

    Node {
        visible: viewport ? viewport.gizmoDuplicate : false
        position: Qt.vector3d(25, 25, 0)
        Model {
            source: "#Cube"
            pickable: false
            scale: Qt.vector3d(0.17, 0.045, 0.045)
            materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting; diffuseColor: "#39d353" } ]
        }
        Model {
            source: "#Cube"
            pickable: false
            scale: Qt.vector3d(0.045, 0.17, 0.045)
            materials: [ DefaultMaterial { lighting: DefaultMaterial.NoLighting; diffuseColor: "#39d353" } ]
        }
    }
}
