// read_dwg.mjs: reads a DWG file through the LibreDWG WebAssembly package
// (@mlightcad/libredwg-web, installed beside this file by the build set-up)
// and writes the drawing to standard output as an ASCII DXF file, which
// dwg_import_worker then reads with its own DXF reader. Only the package's
// published API is used: LibreDwg.create, dwg_read_data, convert, dwg_free.
//
//   node read_dwg.mjs <drawing.dwg>
//
// Exit code 0 with the DXF text on standard output, or 1 with one line on
// standard error that says why the file could not be read.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(message) {
  process.stderr.write(message + '\n');
  process.exit(1);
}

// The package prints progress through console.log; standard output carries
// only the DXF text.
// It reports a failed read as "Open dwg file with error code: N": codes of
// 128 and above are LibreDWG's critical errors.
let readErrorCode = 0;
console.log = (...args) => {
  const line = args.join(' ');
  const match = /error code:\s*(\d+)/.exec(line);
  if (match) readErrorCode = Number(match[1]);
  process.stderr.write(line + '\n');
};
console.info = console.log;
console.warn = console.log;

const file = process.argv[2];
if (!file) fail('No DWG file was given.');

let bytes;
try {
  bytes = fs.readFileSync(file);
} catch (error) {
  fail(`Cannot open "${file}": ${error.message}.`);
}

let libredwg;
try {
  libredwg = await import('@mlightcad/libredwg-web');
} catch (error) {
  fail('The DWG reader package (@mlightcad/libredwg-web) is not installed beside the program: run ./run.sh once with npm available.');
}

let database;
try {
  const wasmDir = path.join(here, 'node_modules', '@mlightcad', 'libredwg-web', 'wasm') + path.sep;
  const reader = await libredwg.LibreDwg.create(wasmDir);
  const data = reader.dwg_read_data(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
                                    libredwg.Dwg_File_Type.DWG);
  if (data === undefined || data === null || data === 0)
    fail('The DWG file could not be read: it is damaged or of a kind the reader does not know.');
  if (readErrorCode >= 128) {
    const reasons = [[128, 'its classes are missing'], [256, 'a section is missing'], [512, 'a page is missing'],
                     [1024, 'the reader failed inside'], [2048, 'it is not a valid DWG file'], [4096, 'it could not be read to its end'],
                     [8192, 'it needs more memory than the reader has']];
    let reason = 'it is damaged';
    for (const [bit, text] of reasons) if (readErrorCode & bit) { reason = text; break; }
    fail(`The DWG file could not be read: ${reason} (LibreDWG error ${readErrorCode}).`);
  }
  database = reader.convert(data);
  reader.dwg_free(data);
} catch (error) {
  fail(`The DWG file could not be read: it is damaged (${String(error && error.message || error).split('\n')[0]}).`);
}
if (!database || !database.tables || !database.tables.BLOCK_RECORD
    || !(database.tables.BLOCK_RECORD.entries || []).some((r) => String(r.name).toUpperCase() === '*MODEL_SPACE'))
  fail('The DWG file could not be read: it holds no model space.');

// ---- DXF output ----------------------------------------------------------

const out = [];
const RAD = 180 / Math.PI;
const num = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
const text = (v) => String(v ?? '').replace(/\r\n|\r|\n/g, ' ');
function g(code, value) {
  out.push(String(code), typeof value === 'number' ? String(num(value)) : text(value));
}
function pt(code, p, withZ = true) {
  if (!p) p = {};
  g(code, num(p.x));
  g(code + 10, num(p.y));
  if (withZ) g(code + 20, num(p.z));
}
function extrusion(e) {
  const n = e.extrusionDirection || e.normal;
  if (!n) return;
  const x = num(n.x), y = num(n.y), z = num(n.z);
  if (x === 0 && y === 0 && (z === 0 || z === 1)) return;
  g(210, x); g(220, y); g(230, z);
}

const header = database.header || {};
const hasLineweights = true;
// Lineweights are stored as an index in DWG files.
const LINEWEIGHTS = [0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211];
function lineweight(index) {
  if (typeof index !== 'number') return undefined;
  if (index >= 0 && index < LINEWEIGHTS.length) return LINEWEIGHTS[index];
  if (index === 29) return -1;
  if (index === 30) return -2;
  if (index === 31) return -3;
  return undefined;
}
const version = bytes.toString('latin1', 0, 6);
const modernVersion = version >= 'AC1015';

function common(e, type, paperSpace) {
  g(0, type);
  if (e.handle) g(5, e.handle);
  if (paperSpace) g(67, 1);
  g(8, e.layer || '0');
  const index = e.colorIndex;
  if (typeof index === 'number' && index >= 0 && index < 256) g(62, index);
  else if (typeof e.color === 'number' && e.color >= 0 && index !== 256) g(420, e.color & 0xffffff);
  if (modernVersion) {
    const lw = lineweight(e.lineweight);
    if (lw !== undefined && lw !== -1) g(370, lw);
  }
  if (e.transparencyType === 3 && typeof e.transparency === 'number') g(440, 0x02000000 | (e.transparency & 0xff));
  if (e.isVisible === false) g(60, 1);
}

const layerNames = new Map();
for (const layer of database.tables.LAYER?.entries || []) layerNames.set(String(layer.handle), layer.name);

function textBody(t, attribute) {
  pt(10, t.startPoint);
  g(40, num(t.textHeight));
  g(1, t.text ?? '');
  if (num(t.rotation)) g(50, num(t.rotation) * RAD);
  if (t.styleName) g(7, t.styleName);
  if (num(t.halign)) g(72, num(t.halign));
  if (num(t.halign) || num(t.valign)) pt(11, t.endPoint);
  if (num(t.valign)) g(attribute ? 74 : 73, num(t.valign));
  if (t.extrusionDirection) extrusion(t);
}

function hatchPaths(e) {
  const paths = e.boundaryPaths || [];
  g(91, paths.length);
  for (const p of paths) {
    if (Array.isArray(p.vertices)) {
      g(92, num(p.boundaryPathTypeFlag) | 2);
      const bulged = p.vertices.some((v) => num(v.bulge) !== 0);
      g(72, bulged ? 1 : 0);
      g(73, p.isClosed === false ? 0 : 1);
      g(93, p.vertices.length);
      for (const v of p.vertices) {
        g(10, num(v.x)); g(20, num(v.y));
        if (bulged) g(42, num(v.bulge));
      }
    } else {
      const edges = p.edges || [];
      g(92, num(p.boundaryPathTypeFlag) & ~2);
      g(93, edges.length);
      for (const edge of edges) {
        g(72, num(edge.type));
        if (edge.type === 1) {
          pt(10, edge.start, false); pt(11, edge.end, false);
        } else if (edge.type === 2) {
          pt(10, edge.center, false); g(40, num(edge.radius));
          g(50, num(edge.startAngle) * RAD); g(51, num(edge.endAngle) * RAD); g(73, edge.isCCW === false ? 0 : 1);
        } else if (edge.type === 3) {
          pt(10, edge.center, false); pt(11, edge.end, false); g(40, num(edge.lengthOfMinorAxis));
          g(50, num(edge.startAngle) * RAD); g(51, num(edge.endAngle) * RAD); g(73, edge.isCCW === false ? 0 : 1);
        } else if (edge.type === 4) {
          const control = edge.controlPoints || [];
          const rational = control.some((c) => typeof c.weight === 'number' && c.weight !== 1);
          g(94, num(edge.degree) || 3); g(73, rational ? 1 : 0); g(74, edge.isPeriodic ? 1 : 0);
          g(95, (edge.knots || []).length); g(96, control.length);
          for (const k of edge.knots || []) g(40, num(k));
          for (const c of control) { g(10, num(c.x)); g(20, num(c.y)); if (rational) g(42, typeof c.weight === 'number' ? c.weight : 1); }
          const fit = edge.fitDatum || [];
          g(97, fit.length);
          for (const f of fit) { g(11, num(f.x)); g(21, num(f.y)); }
        }
      }
    }
    g(97, 0);
  }
}

// narrowText: a multileader text of a file older than 2007 can come back
// from the package with two bytes of the file packed into each character;
// such text is unpacked again.
function narrowText(value) {
  const textValue = String(value);
  if (version >= 'AC1021' || textValue.length === 0) return textValue;
  let packed = true;
  for (const ch of textValue) {
    const c = ch.codePointAt(0);
    const low = c & 0xff, high = c >> 8;
    if (c < 0x100 || low < 0x20 || low > 0x7e || (high !== 0 && (high < 0x20 || high > 0x7e))) { packed = false; break; }
  }
  if (!packed) return textValue;
  let unpacked = '';
  for (const ch of textValue) {
    const c = ch.codePointAt(0);
    unpacked += String.fromCharCode(c & 0xff);
    if (c >> 8) unpacked += String.fromCharCode(c >> 8);
  }
  return unpacked;
}

function entity(e, paperSpace) {
  const type = e.type;
  switch (type) {
    case 'LINE':
      common(e, type, paperSpace); pt(10, e.startPoint); pt(11, e.endPoint); extrusion(e); return;
    case 'POINT':
      common(e, type, paperSpace); pt(10, e.position); return;
    case 'RAY': case 'XLINE':
      common(e, type, paperSpace); pt(10, e.firstPoint); pt(11, e.unitDirection); return;
    case 'CIRCLE': case 'ARC':
      common(e, type, paperSpace); pt(10, e.center); g(40, num(e.radius));
      if (type === 'ARC') { g(50, num(e.startAngle) * RAD); g(51, num(e.endAngle) * RAD); }
      extrusion(e); return;
    case 'ELLIPSE':
      common(e, type, paperSpace); pt(10, e.center); pt(11, e.majorAxisEndPoint); g(40, num(e.axisRatio));
      g(41, num(e.startAngle)); g(42, e.endAngle === undefined ? 2 * Math.PI : num(e.endAngle)); extrusion(e); return;
    case 'LWPOLYLINE':
      common(e, type, paperSpace); g(90, (e.vertices || []).length); g(70, num(e.flag) & 1);
      if (num(e.elevation)) g(38, num(e.elevation));
      for (const v of e.vertices || []) { g(10, num(v.x)); g(20, num(v.y)); if (num(v.bulge)) g(42, num(v.bulge)); }
      extrusion(e); return;
    case 'POLYLINE2D': case 'POLYLINE3D': case 'POLYLINE_2D': case 'POLYLINE_3D': {
      const is3d = type.endsWith('3D');
      common(e, 'POLYLINE', paperSpace); g(66, 1); g(10, 0); g(20, 0); g(30, num(e.elevation));
      g(70, is3d ? (num(e.flag) | 8) : (num(e.flag) & ~8)); extrusion(e);
      for (const v of e.vertices || []) {
        g(0, 'VERTEX'); g(8, e.layer || '0'); pt(10, v);
        if (num(v.bulge)) g(42, num(v.bulge));
        g(70, is3d ? 32 : (num(v.flag) & ~(32 | 64 | 128)));
      }
      g(0, 'SEQEND'); g(8, e.layer || '0');
      return;
    }
    case 'SPLINE': {
      common(e, type, paperSpace);
      const knots = e.knots || [], control = e.controlPoints || [], fit = e.fitPoints || [];
      g(70, num(e.flag)); g(71, num(e.degree) || 3); g(72, knots.length); g(73, control.length); g(74, fit.length);
      if (e.startTangent) pt(12, e.startTangent);
      if (e.endTangent) pt(13, e.endTangent);
      for (const k of knots) g(40, num(k));
      if (Array.isArray(e.weights) && e.weights.length === control.length) for (const w of e.weights) g(41, num(w));
      for (const c of control) pt(10, c);
      for (const f of fit) pt(11, f);
      return;
    }
    case 'TEXT':
      common(e, type, paperSpace); textBody(e, false); return;
    case 'MTEXT':
      common(e, type, paperSpace); pt(10, e.insertionPoint); g(40, num(e.textHeight)); g(41, num(e.rectWidth));
      g(71, num(e.attachmentPoint) || 1); g(1, String(e.text ?? '').replace(/\r?\n/g, '\\P'));
      if (e.styleName) g(7, e.styleName);
      if (e.direction && (num(e.direction.x) || num(e.direction.y))) pt(11, e.direction);
      else if (num(e.rotation)) g(50, num(e.rotation));
      extrusion(e); return;
    case 'ATTDEF': {
      common(e, type, paperSpace);
      const t = e.text || {};
      textBody({ ...t, text: t.text ?? '' }, true);
      g(2, e.tag ?? ''); g(3, e.prompt ?? ''); g(70, num(e.flags));
      return;
    }
    case 'INSERT': {
      common(e, type, paperSpace);
      const attribs = e.attribs || [];
      if (attribs.length) g(66, 1);
      g(2, e.name ?? ''); pt(10, e.insertionPoint);
      if (e.xScale !== undefined) g(41, num(e.xScale));
      if (e.yScale !== undefined) g(42, num(e.yScale));
      if (e.zScale !== undefined) g(43, num(e.zScale));
      if (num(e.rotation)) g(50, num(e.rotation) * RAD);
      if (num(e.columnCount) > 1) { g(70, num(e.columnCount)); g(44, num(e.columnSpacing)); }
      if (num(e.rowCount) > 1) { g(71, num(e.rowCount)); g(45, num(e.rowSpacing)); }
      extrusion(e);
      if (attribs.length) {
        for (const a of attribs) {
          common(a, 'ATTRIB', paperSpace);
          textBody(a.text || {}, true);
          g(2, a.tag ?? ''); g(70, num(a.flags));
        }
        g(0, 'SEQEND'); g(8, e.layer || '0');
      }
      return;
    }
    case 'DIMENSION': {
      common(e, type, paperSpace);
      if (e.name) g(2, e.name);
      if (e.styleName) g(3, e.styleName);
      pt(10, e.definitionPoint); pt(11, e.textPoint, false);
      g(70, num(e.dimensionType));
      if (e.text) g(1, e.text);
      const kind = num(e.dimensionType) & 7;
      if (kind === 0 || kind === 1) {
        pt(13, e.subDefinitionPoint1); pt(14, e.subDefinitionPoint2);
        if (kind === 0) g(50, num(e.rotationAngle) * RAD);
      } else if (kind === 3 || kind === 4) {
        pt(15, e.centerPoint); g(40, num(e.leaderLength));
      }
      extrusion(e);
      return;
    }
    case 'LEADER':
      common(e, type, paperSpace);
      if (e.styleName) g(3, e.styleName);
      g(71, e.isArrowheadEnabled === false ? 0 : 1);
      g(76, (e.vertices || []).length);
      for (const v of e.vertices || []) pt(10, v);
      return;
    case 'MULTILEADER': {
      common(e, type, paperSpace);
      g(300, 'CONTEXT_DATA{');
      g(41, num(e.textHeight)); g(140, num(e.arrowheadSize));
      for (const section of e.leaderSections || []) {
        g(302, 'LEADER{');
        if (section.lastLeaderLinePointSet !== false && section.lastLeaderLinePoint) pt(10, section.lastLeaderLinePoint);
        for (const line of section.leaderLines || []) {
          g(304, 'LEADER_LINE{');
          for (const v of line.vertices || []) pt(10, v);
          g(305, '}');
        }
        g(303, '}');
      }
      if (e.textContent) {
        g(304, narrowText(e.textContent));
        pt(12, e.textAnchor || e.contentBasePosition);
      }
      g(301, '}');
      return;
    }
    case 'HATCH':
      common(e, type, paperSpace); g(10, 0); g(20, 0); g(30, num(e.elevation)); extrusion(e);
      g(2, e.patternName || 'SOLID'); g(70, num(e.solidFill)); g(71, num(e.associativity));
      hatchPaths(e);
      g(75, num(e.hatchStyle)); g(76, num(e.patternType)); g(98, 0);
      return;
    case 'SOLID': case 'TRACE':
      common(e, type, paperSpace); pt(10, e.corner1); pt(11, e.corner2); pt(12, e.corner3); pt(13, e.corner4 || e.corner3);
      extrusion(e); return;
    case '3DFACE':
      common(e, type, paperSpace); pt(10, e.corner1); pt(11, e.corner2); pt(12, e.corner3); pt(13, e.corner4 || e.corner3);
      g(70, num(e.flag)); return;
    case 'WIPEOUT': case 'IMAGE': {
      common(e, type, paperSpace); pt(10, e.position); pt(11, e.uPixel); pt(12, e.vPixel);
      g(13, num(e.imageSize?.x)); g(23, num(e.imageSize?.y));
      if (type === 'IMAGE' && e.imageDefHandle) g(340, e.imageDefHandle);
      g(70, num(e.flags)); g(71, num(e.clippingBoundaryType) || 1);
      const clip = e.clippingBoundaryPath || [];
      g(91, clip.length);
      for (const c of clip) { g(14, num(c.x)); g(24, num(c.y)); }
      return;
    }
    case 'VIEWPORT':
      common(e, type, paperSpace); pt(10, e.viewportCenter); g(40, num(e.width)); g(41, num(e.height));
      g(69, num(e.viewportId)); pt(12, e.displayCenter, false); pt(16, e.viewDirection); pt(17, e.targetPoint);
      g(45, num(e.viewHeight)); g(51, num(e.viewTwistAngle) * RAD); g(90, num(e.statusBitFlags));
      for (const id of e.frozenLayerIds || []) if (id) g(331, id);
      if (e.clippingBoundaryId) g(340, e.clippingBoundaryId);
      return;
    case 'MLINE':
      common(e, type, paperSpace); g(71, num(e.flags)); g(72, (e.vertices || []).length);
      for (const v of e.vertices || []) pt(11, v.vertex);
      return;
    default:
      // Kinds without a 2D counterpart: named, so the reader counts them.
      if (typeof type === 'string' && /^[A-Z0-9_]+$/.test(type)) { common(e, type, paperSpace); }
  }
}

// HEADER
g(0, 'SECTION'); g(2, 'HEADER');
g(9, '$ACADVER'); g(1, 'AC1032');   // the text below is UTF-8
g(9, '$DWGCODEPAGE'); g(3, 'ANSI_1252');
g(9, '$INSUNITS'); g(70, num(header.INSUNITS));
for (const name of ['PLIMMIN', 'PLIMMAX', 'PEXTMIN', 'PEXTMAX']) {
  if (header[name]) { g(9, '$' + name); g(10, num(header[name].x)); g(20, num(header[name].y)); }
}
for (const name of ['DIMSCALE', 'DIMASZ', 'DIMTXT']) if (typeof header[name] === 'number') { g(9, '$' + name); g(40, header[name]); }
g(0, 'ENDSEC');

// TABLES
g(0, 'SECTION'); g(2, 'TABLES');
g(0, 'TABLE'); g(2, 'LAYER');
for (const layer of database.tables.LAYER?.entries || []) {
  g(0, 'LAYER'); if (layer.handle) g(5, layer.handle); g(2, layer.name);
  g(70, (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0));
  const colour = Math.abs(num(layer.colorIndex)) || 7;
  g(62, layer.off ? -colour : colour);
  if (layer.colorIndex === undefined || layer.colorIndex > 255 || layer.colorIndex < -255) g(420, num(layer.color) & 0xffffff);
  if (modernVersion) { const lw = lineweight(layer.lineweight); if (lw !== undefined) g(370, lw); }
  if (num(layer.transparency) & 0x02000000) { g(1001, 'AcCmTransparency'); g(1071, num(layer.transparency)); }
}
g(0, 'ENDTAB');
g(0, 'TABLE'); g(2, 'STYLE');
for (const style of database.tables.STYLE?.entries || []) {
  g(0, 'STYLE'); if (style.handle) g(5, style.handle); g(2, style.name ?? ''); g(3, style.font ?? '');
  if (style.extendedFont) { g(1001, 'ACAD'); g(1000, style.extendedFont); }
}
g(0, 'ENDTAB');
g(0, 'TABLE'); g(2, 'DIMSTYLE');
const DIMVARS = { DIMPOST: 3, DIMSCALE: 40, DIMASZ: 41, DIMRND: 45, DIMTXT: 140, DIMLFAC: 144, DIMZIN: 78, DIMDEC: 271, DIMLUNIT: 277, DIMCLRD: 176, DIMCLRT: 178 };
for (const style of database.tables.DIMSTYLE?.entries || []) {
  g(0, 'DIMSTYLE'); if (style.handle) g(105, style.handle); g(2, style.name ?? '');
  for (const [name, code] of Object.entries(DIMVARS)) {
    const value = style[name];
    if (value === undefined || value === null) continue;
    if (name === 'DIMLUNIT' && !(value >= 1 && value <= 6)) continue;   // not stored before 2000
    g(code, value);
  }
  if (style.DIMTXSTY !== undefined && style.DIMTXSTY !== null && style.DIMTXSTY !== 0) g(340, style.DIMTXSTY);
}
g(0, 'ENDTAB');
g(0, 'TABLE'); g(2, 'BLOCK_RECORD');
const records = database.tables.BLOCK_RECORD.entries || [];
for (const record of records) {
  g(0, 'BLOCK_RECORD'); if (record.handle) g(5, record.handle); g(2, record.name ?? '');
  if (record.layout) g(340, record.layout);
}
g(0, 'ENDTAB');
g(0, 'ENDSEC');

const upper = (name) => String(name ?? '').toUpperCase();
let skipped = 0;
function entities(list, paperSpace) {
  for (const e of list || []) {
    if (!e || e.type === 'ATTRIB') continue;
    const mark = out.length;
    try {
      entity(e, paperSpace);
    } catch (error) {
      out.length = mark;   // a record the reader could not understand is left out
      ++skipped;
    }
  }
}

// BLOCKS
g(0, 'SECTION'); g(2, 'BLOCKS');
for (const record of records) {
  const name = upper(record.name);
  g(0, 'BLOCK'); if (record.handle) g(330, record.handle); g(8, '0'); g(2, record.name ?? ''); g(70, num(record.flags) & 0x7f);
  pt(10, record.basePoint); g(3, record.name ?? '');
  if (name !== '*MODEL_SPACE' && name !== '*PAPER_SPACE') entities(record.entities, false);
  g(0, 'ENDBLK'); g(8, '0');
}
g(0, 'ENDSEC');

// ENTITIES: model space, then the current layout's paper space.
g(0, 'SECTION'); g(2, 'ENTITIES');
for (const record of records) if (upper(record.name) === '*MODEL_SPACE') entities(record.entities, false);
for (const record of records) if (upper(record.name) === '*PAPER_SPACE') entities(record.entities, true);
g(0, 'ENDSEC');

// OBJECTS: layouts and image definitions.
g(0, 'SECTION'); g(2, 'OBJECTS');
for (const layout of database.objects?.LAYOUT || []) {
  g(0, 'LAYOUT'); if (layout.handle) g(5, layout.handle);
  g(100, 'AcDbPlotSettings');
  // The plot settings, where the package gives them (named as its
  // DwgPlotSettingObject names them).
  for (const [key, code] of [['paperWidth', 44], ['paperHeight', 45], ['marginLeft', 40], ['marginBottom', 41],
                             ['marginRight', 42], ['marginTop', 43], ['plotOriginX', 46], ['plotOriginY', 47],
                             ['printScaleNominator', 142], ['printScaleDenominator', 143], ['plotPaperUnit', 72],
                             ['plotRotation', 73]]) {
    if (typeof layout[key] === 'number') g(code, layout[key]);
  }
  g(100, 'AcDbLayout'); g(1, layout.layoutName ?? ''); g(71, num(layout.tabOrder));
  pt(10, layout.minLimit, false); pt(11, layout.maxLimit, false);
  pt(14, layout.minExtent); pt(15, layout.maxExtent);
  if (layout.paperSpaceTableId) g(330, layout.paperSpaceTableId);
}
for (const definition of database.objects?.IMAGEDEF || []) {
  g(0, 'IMAGEDEF'); if (definition.handle) g(5, definition.handle); g(1, definition.fileName ?? '');
}
g(0, 'ENDSEC');
g(0, 'EOF');

if (skipped) process.stderr.write(`read_dwg: ${skipped} entities could not be converted\n`);
process.stdout.write(out.join('\n') + '\n', () => process.exit(0));
