#!/usr/bin/env bash
# Builds the tests that start threads with ThreadSanitizer
# (-DVK_SANITIZE_THREAD=ON, in build-tsan/ or $VK_TSAN_BUILD_DIR) and runs
# them; any report fails its test. They are the encoder's search threads,
# the issue tool's output writer (the tool runs under it as it builds the
# fixture issue too), the module player rendered on an audio thread and the
# SDL audio device's thread.
#
# With the kernel's full address randomisation ThreadSanitizer finds its
# shadow memory taken; every process runs without it (setarch -R), the build
# too, since its own vkissue is instrumented.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_TSAN_BUILD_DIR:-$root/build-tsan}"
fixed_layout=(setarch "$(uname -m)" -R)

bash "$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE_THREAD=ON \
  -DVK_BUILD_BENCHMARKS=OFF -DVK_WERROR="${VK_WERROR:-OFF}" >/dev/null
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"${fixed_layout[@]}" cmake --build "$build" --target dcl_tests issuetool_tests platform_player_tests vk_host_tests
threaded=(
  'Imploder\.WritesTheSameStreamWhateverTheNumberOfThreads'
  'WorkerGroup\..*'
  '(BuildErrors|ReadErrors|CodecCommands|OutputStream|FixtureIssue)\..*'
  'issuetool\.decompress_streams'
  'ModulePlayer\.RendersOnTheAudioThreadWhileTheProgramChangesIt'
  'SdlAudio\..*'
)
pattern="^($(
  IFS='|'
  echo "${threaded[*]}"
))\$"
"${fixed_layout[@]}" ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" -R "$pattern"
