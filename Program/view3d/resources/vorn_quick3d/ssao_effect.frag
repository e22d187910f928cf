float eyeDistance(float d)
{
    if (isOrtho > 0.5)
        return d * (camFar - camNear);
    return camNear * camFar / max(camFar - d * (camFar - camNear), 1e-6);
}

vec3 viewPosition(vec2 uv, float d)
{
    float ez = eyeDistance(d);
    vec2 ndc = uv * 2.0 - 1.0;
    float scale = isOrtho > 0.5 ? camDist : ez;
    return vec3(ndc.x * tanHalfFov * aspect * scale, ndc.y * tanHalfFov * scale, -ez);
}

float hashOf(vec2 p)
{
    vec3 q = fract(vec3(p.x, p.y, p.x) * vec3(0.1031, 0.11369, 0.13787));
    q += dot(q, q.yzx + 19.19);
    return fract((q.x + q.y) * q.z);
}

// Screen-space ambient occlusion: 16 samples in a disc of constant world
// size; background and off-screen samples never occlude.
void MAIN()
{
    vec4 src = texture(INPUT, INPUT_UV);
    float cd = texture(DEPTH_TEXTURE, INPUT_UV).r;
    if (cd >= 0.99999) {
        FRAGCOLOR = src;
        return;
    }
    vec2 px = 1.0 / INPUT_SIZE;
    vec3 p = viewPosition(INPUT_UV, cd);
    vec3 pl = viewPosition(INPUT_UV - vec2(px.x, 0.0), texture(DEPTH_TEXTURE, INPUT_UV - vec2(px.x, 0.0)).r);
    vec3 pr = viewPosition(INPUT_UV + vec2(px.x, 0.0), texture(DEPTH_TEXTURE, INPUT_UV + vec2(px.x, 0.0)).r);
    vec3 pd = viewPosition(INPUT_UV - vec2(0.0, px.y), texture(DEPTH_TEXTURE, INPUT_UV - vec2(0.0, px.y)).r);
    vec3 pu = viewPosition(INPUT_UV + vec2(0.0, px.y), texture(DEPTH_TEXTURE, INPUT_UV + vec2(0.0, px.y)).r);
    vec3 ddx = abs(pr.z - p.z) < abs(p.z - pl.z) ? pr - p : p - pl;
    vec3 ddy = abs(pu.z - p.z) < abs(p.z - pd.z) ? pu - p : p - pd;
    vec3 crossed = cross(ddx, ddy);
    vec3 n = dot(crossed, crossed) > 1e-20 ? normalize(crossed) : vec3(0.0, 0.0, 1.0);
    if (n.z < 0.0)
        n = -n;
    float worldH = 2.0 * tanHalfFov * (isOrtho > 0.5 ? camDist : eyeDistance(cd));
    float radUV = aoRadius / max(worldH, 1e-4);
    float phase = hashOf(INPUT_UV * 100.0) * 6.28318530718;
    float total = 0.0;
    for (int i = 1; i <= 16; ++i) {
        float f = float(i) / 16.0;
        vec2 dir = vec2(sin(phase), cos(phase));
        phase += 2.399963;
        vec2 uv = INPUT_UV + dir * radUV * f * vec2(1.0 / aspect, 1.0);
        if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0)
            continue;
        float sd = texture(DEPTH_TEXTURE, uv).r;
        if (sd >= 0.99999)
            continue;
        vec3 diff = viewPosition(uv, sd) - p;
        float l = length(diff);
        float occ = max(0.0, dot(n, diff / max(l, 1e-5)) - aoBias) / (1.0 + l / max(aoRadius, 1e-4));
        occ *= smoothstep(aoRadius, 0.5 * aoRadius, l);
        total += occ;
    }
    float ao = total / 16.0;
    float shade = clamp(1.0 - ao * aoIntensity, 0.0, 1.0);
    FRAGCOLOR = vec4(src.rgb * shade, src.a);
}
