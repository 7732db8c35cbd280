#!/usr/bin/env node
// Checks every generated model (assets/models/*.glb) with the glTF validator.
//
//   node tools/models/validate_models.js [models folder]
//
// The validator is the npm package installed by scripts/bootstrap into tools/models/validator
// (`npm ci` there). Exit status: 0 all clean, 1 an error, warning or information was reported,
// 77 the package is not installed (the test is then skipped).
"use strict";

const fs = require("fs");
const path = require("path");

let validator;
try {
  validator = require(path.join(__dirname, "validator", "node_modules", "gltf-validator"));
} catch (e) {
  console.log("glTF check skipped: the gltf-validator package is not installed " +
              "(run scripts/bootstrap, or `npm ci` in tools/models/validator)");
  process.exit(77);
}

const folder = process.argv[2] || path.join(__dirname, "..", "..", "assets", "models");
const files = fs.readdirSync(folder).filter((f) => f.endsWith(".glb")).sort();

async function main() {
  if (files.length === 0) {
    console.log("no .glb files in " + folder);
    return 1;
  }
  let failed = 0;
  for (const file of files) {
    const bytes = new Uint8Array(fs.readFileSync(path.join(folder, file)));
    let report;
    try {
      report = await validator.validateBytes(bytes, { uri: file, format: "glb", maxIssues: 50 });
    } catch (e) {
      console.log(file + ": not readable as glTF binary: " + e);
      failed++;
      continue;
    }
    const i = report.issues;
    // Errors, warnings and infos fail; hints (advice about layout) are printed only.
    const bad = i.messages.filter((m) => m.severity <= 2);
    for (const m of i.messages)
      console.log(`${file}: ${["error", "warning", "info", "hint"][m.severity]} ${m.code} ${m.pointer || ""}: ${m.message}`);
    if (bad.length > 0) failed++;
  }
  console.log(`${files.length} models checked, ${failed} with issues`);
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.log("glTF check failed: " + e);
  process.exit(1);
});
