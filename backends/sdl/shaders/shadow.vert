#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec2 iSize;
uniform mat4 uViewProjection;
out vec2 vCorner;
void main() {
    vec3 right = vec3(cos(iCentre.w), 0.0, -sin(iCentre.w));
    vec3 forward = vec3(sin(iCentre.w), 0.0, cos(iCentre.w));
    vec3 world = iCentre.xyz + right * aCorner.x * iSize.x * 0.5 + forward * aCorner.y * iSize.y * 0.5;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
