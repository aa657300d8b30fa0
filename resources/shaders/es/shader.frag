#ifdef GL_ES
precision highp float;
#endif
// Light and colour correction: highlights and shadows, exposure, white balance,
// contrast and saturation, in that order.
uniform sampler2D texture;
uniform float aExposure;
uniform float aContrast;
uniform float aSaturation;
uniform float aTemperature;
uniform float aTint;
uniform float aHighlights;
uniform float aShadows;
varying vec2 vTexCoord;

const vec3 lumCoeff = vec3(0.299, 0.587, 0.114);

// The matrices are written row by row, so "v * m" applies them to a column v.
// Linear sRGB to CIE XYZ (D65) and back.
const mat3 rgbToXyz = mat3(
    0.4123907992659595, 0.3575843393838780, 0.1804807884018343,
    0.2126390058715104, 0.7151686787677559, 0.0721923153607337,
    0.0193308187155918, 0.1191947797946260, 0.9505321522496606);
const mat3 xyzToRgb = mat3(
    3.2409699419045213, -1.5373831775700935, -0.4986107602930033,
    -0.9692436362808798, 1.8759675015077206, 0.0415550574071756,
    0.0556300796969936, -0.2039769588889766, 1.0569715142428786);
// Bradford cone response and its inverse.
const mat3 bradford = mat3(
    0.8951, 0.2664, -0.1614,
    -0.7502, 1.7135, 0.0367,
    0.0389, -0.0685, 1.0296);
const mat3 bradfordInverse = mat3(
    0.9869929054667121, -0.1470542564209901, 0.1599626516637312,
    0.4323052697233945, 0.5183602715367776, 0.0492912282128556,
    -0.0085286645751773, 0.0400428216540849, 0.9684866957875500);

const vec3 whiteD65 = vec3(0.968774, 1.0, 1.121774);
const vec3 white4K = vec3(1.009802, 1.0, 0.644496);
const vec3 white20K = vec3(0.995451, 1.0, 1.886109);

float lum(vec3 c)
{
    return dot(c, lumCoeff);
}

float minChannel(vec3 c)
{
    return min(min(c.r, c.g), c.b);
}

float maxChannel(vec3 c)
{
    return max(max(c.r, c.g), c.b);
}

float sat(vec3 c)
{
    return maxChannel(c) - minChannel(c);
}

vec3 clipColor(vec3 c)
{
    float l = lum(c);
    float n = minChannel(c);
    float x = maxChannel(c);
    if (n < 0.0)
        c = l + (c - l) * l / (l - n);
    if (x > 1.0)
        c = l + (c - l) * (1.0 - l) / (x - l);
    return c;
}

vec3 setLum(vec3 c, float l)
{
    return clipColor(c + (l - lum(c)));
}

vec3 setSat(vec3 c, float s)
{
    if (maxChannel(c) <= minChannel(c))
        return vec3(0.0);
    if (c.r <= c.g && c.g <= c.b)
        return vec3(0.0, (c.g - c.r) * s / (c.b - c.r), s);
    if (c.r <= c.b && c.b <= c.g)
        return vec3(0.0, s, (c.b - c.r) * s / (c.g - c.r));
    if (c.g <= c.r && c.r <= c.b)
        return vec3((c.r - c.g) * s / (c.b - c.g), 0.0, s);
    if (c.g <= c.b && c.b <= c.r)
        return vec3(s, 0.0, (c.b - c.g) * s / (c.r - c.g));
    if (c.b <= c.g && c.g <= c.r)
        return vec3(s, (c.g - c.b) * s / (c.r - c.b), 0.0);
    return vec3((c.r - c.b) * s / (c.g - c.b), s, 0.0);
}

// Lightens towards white by amt; also the positive half of the exposure.
vec3 lighten(vec3 rgb, float amt)
{
    vec3 res = mix(rgb, vec3(1.0), amt);
    vec3 blend = mix(vec3(1.0), pow(max(rgb, 0.0), vec3(1.0 / 0.7)), amt);
    return max(1.0 - (1.0 - res) / blend, 0.0);
}

float overlay(float a, float b)
{
    return a < 0.5 ? 2.0 * a * b : 1.0 - 2.0 * (1.0 - a) * (1.0 - b);
}

void main()
{
    vec4 color = texture2D(texture, vTexCoord);
    vec3 rgb = color.rgb;

    // Highlights and shadows over a constant mid-grey blur map.
    float amt = mix(aHighlights, aShadows, 1.0 - lum(vec3(0.5)));
    if (amt < 0.0)
        amt *= 2.0;
    vec3 res = lighten(rgb, amt);
    rgb = setLum(setSat(rgb, sat(res)), lum(res));

    // Exposure; the ramp's exponent at mid-grey is 1, so it is left out.
    float exposure = aExposure;
    amt = mix(0.009, 0.98, exposure);
    if (amt < 0.0) {
        res = mix(vec3(0.0), rgb, amt + 1.0);
        vec3 blend = mix(rgb, vec3(0.0), amt + 1.0);
        res = min(res / (1.0 - 0.9 * blend), 1.0);
    } else {
        res = lighten(rgb, amt);
    }
    rgb = setLum(setSat(rgb, sat(res)), lum(res));

    // Temperature and tint: white-point adaptation in the Bradford cone space.
    float luminance = lum(rgb);
    vec3 target = aTemperature < 0.0 ? white20K : white4K;
    float t = abs(aTemperature) * (1.0 - pow(max(luminance, 0.0), 2.72));
    vec3 white = vec3(mix(whiteD65.x, target.x, t), mix(1.0, 0.9, aTint), mix(whiteD65.z, target.z, t));
    vec3 to = white * bradford;
    vec3 from = whiteD65 * bradford;
    vec3 xyz = rgb * rgbToXyz;
    vec3 cone = (xyz * bradford) * (to / from);
    xyz = cone * bradfordInverse;
    xyz = (xyz * bradford) * bradfordInverse;
    rgb = xyz * xyzToRgb;
    rgb *= 1.0 + (t + aTint) / 10.0;

    // Contrast: overlay with the colour pulled towards mid-grey.
    float amount = aContrast < 0.0 ? aContrast / 2.0 : aContrast;
    vec3 ov = mix(vec3(0.5), rgb, amount);
    rgb = vec3(overlay(rgb.r, ov.r), overlay(rgb.g, ov.g), overlay(rgb.b, ov.b));

    rgb = mix(rgb, vec3(lum(rgb)), -aSaturation);

    gl_FragColor = vec4(mix(color.rgb, rgb, color.a), color.a);
}
