#version 120
// 100 x 100 cells, each taking the colour at its centre.
uniform sampler2D texture;
varying vec2 vTexCoord;

const float cellSize = 0.01;

void main()
{
    vec2 centre = floor(vTexCoord / cellSize) * cellSize + cellSize * 0.5;
    gl_FragColor = vec4(texture2D(texture, centre).rgb, 1.0);
}
