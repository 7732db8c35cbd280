#version 330 core
in vec2 vCorner;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    fragColor = vec4(0.0, 0.0, 0.0, uStrength * (1.0 - smoothstep(0.45, 1.0, r)));
}
