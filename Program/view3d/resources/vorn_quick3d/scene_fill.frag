VARYING vec4 vColor;
VARYING vec3 vNormal;

// Vertex colours, lit by the sun and the ambient level when lighting is on.
// Translucent buckets blend premultiplied (source factor one), so their
// colour is multiplied by alpha here; opaque ones keep alpha as written (the
// hidden-line width stamp).
void MAIN()
{
    vec3 base = vColor.rgb;
    if (lightingOn > 0.5) {
        vec3 n = normalize(vNormal);
        float lambert = abs(dot(n, -normalize(sunDir)));
        base = base * clamp(ambientLevel + sunLevel * lambert, 0.0, 1.5);
    }
    if (premultiplied > 0.5)
        FRAGCOLOR = vec4(base * vColor.a, vColor.a);
    else
        FRAGCOLOR = vec4(base, vColor.a);
}
