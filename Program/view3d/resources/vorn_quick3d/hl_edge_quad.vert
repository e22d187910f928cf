VARYING vec4 vColor;

// One corner of a hidden-line edge quad: P is this corner's end of the edge,
// Q the other end, n0 and n1 the normals of the adjacent faces (smooth edges
// only). Orientation, screen-constant width and the silhouette test of
// smooth edges happen here, so camera motion never re-bakes edges.
void MAIN()
{
    vec3 pEnd = VERTEX;
    vec3 qEnd = NORMAL;
    vec3 n0 = TANGENT;
    vec3 n1 = BINORMAL;
    float sideSign = UV0.x;
    float widthPx = UV0.y;
    float smoothEdge = UV1.x;
    float objDiag = UV1.y;

    vec3 eyeDir = orthoView > 0.5 ? normalize(viewDirB) : normalize((pEnd + qEnd) * 0.5 - camPosB);
    float alpha = COLOR.a;
    if (smoothEdge > 0.5) {
        float d0 = dot(n0, eyeDir);
        float d1 = dot(n1, eyeDir);
        if ((d0 < 0.0) == (d1 < 0.0)) {
            alpha = 0.0;
        } else if (smoothEdge < 1.5) {
            float jump = abs(d0 - d1);
            float band = max(0.5 * jump, 1e-4);
            float t = clamp(min(abs(d0), abs(d1)) / band, 0.0, 1.0);
            t = t * t * (3.0 - 2.0 * t);
            float minimum = mix(1.0, 0.35, smoothstep(0.05, 0.30, jump));
            alpha *= minimum + (1.0 - minimum) * t;
        }
    }
    float diagPx = objDiag / max(wpp, 1e-6);
    alpha *= mix(0.55, 1.0, smoothstep(8.0, 16.0, diagPx));

    vec3 pos = pEnd;
    if (alpha > 0.003) {
        float halfW = min(widthPx, 10.0) * wpp * 0.5;
        vec3 along = qEnd - pEnd;
        float len = length(along);
        if (len > 1e-6) {
            vec3 across = cross(along / len, eyeDir);
            float acrossLen = length(across);
            if (acrossLen > 1e-4)
                pos += across * sideSign * halfW / acrossLen;
        }
        pos -= eyeDir * edgeBias;
    }
    vColor = vec4(COLOR.rgb * alpha, alpha);
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(pos, 1.0);
}
