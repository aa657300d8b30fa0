#version 120
// Old film look: shake, vignette, scratch lines, blotches and grain, at time 0.
uniform sampler2D texture;
varying vec2 vTexCoord;

const float aspect = 16.0 / 9.0;

float rand(vec2 co)
{
    return fract(sin(dot(co, vec2(12.9898, 78.233))) * 43758.5453);
}

float rand(float c)
{
    return rand(vec2(c, 1.0));
}

float randomLine(float seed, vec2 uv)
{
    float b = 0.01 * rand(seed);
    float a = rand(seed + 1.0);
    float c = rand(seed + 2.0) - 0.5;
    float mu = rand(seed + 3.0);
    float q = pow(abs(a * uv.x + b * uv.y + c), 1.0 / 8.0);
    return mix(0.5, 1.0, mu > 0.4 ? q : 2.0 - q);
}

float randomBlotch(float seed, vec2 uv)
{
    vec2 centre = vec2(rand(seed), rand(seed + 1.0));
    float z = 0.01 * rand(seed + 2.0);
    vec2 p = centre - uv;
    p.x *= aspect;
    float angle = atan(p.y / p.x);
    float zz = z * z * (sin(6.2831 * angle * centre.x) * 0.1 + 1.0);
    float dist = dot(p, p);
    float value = dist < zz ? 0.2 : pow(dist - zz, 1.0 / 16.0);
    return mix(0.3 + 0.2 * (1.0 - z / 0.02), 1.0, value);
}

void main()
{
    vec2 uv = vTexCoord;
    vec4 original = texture2D(texture, uv);
    vec3 color = texture2D(texture, uv + 0.002 * vec2(rand(0.0), rand(23.0))).rgb;

    float v = 16.0 * uv.x * (1.0 - uv.x) * uv.y * (1.0 - uv.y);
    float vI = v * mix(0.7, 1.0, rand(0.5)) + 1.0 + 0.4 * rand(8.0);
    vI *= pow(v, 0.4);

    int lines = int(8.0 * rand(7.0));
    for (int k = 0; k < 8; ++k) {
        if (k < lines)
            vI *= randomLine(6.0 + 17.0 * float(k), uv);
    }

    int blotches = int(max(8.0 * rand(18.0) - 2.0, 0.0));
    for (int k = 0; k < 6; ++k) {
        if (k < blotches)
            vI *= randomBlotch(6.0 + 19.0 * float(k), uv);
    }

    color *= vI * (1.0 + (rand(uv) - 0.2) * 0.15);
    gl_FragColor = vec4(color, original.a);
}
