// A small runner shared by the module's and the browser's tests: named checks, the failures
// with their reasons, and the closing line "N passed, N failed" that scripts/web-test.sh reads.
import assert from 'node:assert/strict';

export { assert };

export function harness(title) {
  let passed = 0;
  let failed = 0;
  return {
    async check(name, body) {
      try {
        await body();
        passed += 1;
        console.log(`ok   ${title}: ${name}`);
      } catch (error) {
        failed += 1;
        console.log(`FAIL ${title}: ${name}\n     ${String(error?.stack ?? error).split('\n').join('\n     ')}`);
      }
    },
    skip(name, reason) {
      console.log(`skip ${title}: ${name} (${reason})`);
    },
    finish() {
      console.log(`${title}: ${passed} passed, ${failed} failed`);
      return { passed, failed };
    },
  };
}
