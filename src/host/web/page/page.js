'use strict';
// The page around the magazine: it loads the program and the issue, keeps
// the program's DOS folder in the browser's storage (IndexedDB), shows the
// screen, plays the sound, and shows how the program ended. The program
// reaches it as Module.page; tests and the benchmark read window.vkPage.
(() => {
  const DOS = '/dos';
  const ISSUE = 'VK#04.EXE';
  // Set while the issue in storage is one the user opened, not the site's.
  const OWN_ISSUE_KEY = 'vk04.own-issue';
  const LOGICAL_WIDTH = 640;
  const LOGICAL_HEIGHT = 480;
  const el = (id) => document.getElementById(id);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      !window.AudioContext || !window.AudioWorkletNode) {
    document.body.innerHTML = '<p class="unsupported">This browser cannot run the magazine: it needs ' +
      'WebAssembly and the Web Audio API. A current Firefox, Chrome, Edge or Safari has both.</p>';
    return;
  }

  const canvas = el('screen');
  const context = canvas.getContext('2d', { alpha: false });

  function notice(text) {
    const box = el('notice');
    box.textContent = text;
    box.hidden = !text;
  }

  // --- The screen: whole-number scaling at 4:3, the largest that fits.
  function layout() {
    const stage = el('stage');
    const fit = Math.min(stage.clientWidth / LOGICAL_WIDTH, stage.clientHeight / LOGICAL_HEIGHT);
    // Below 1 nothing whole fits: then as large as fits.
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    canvas.style.width = `${LOGICAL_WIDTH * scale}px`;
    canvas.style.height = `${LOGICAL_HEIGHT * scale}px`;
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      el('stage').requestFullscreen().catch(() => notice('The browser refused full screen.'));
    }
  }
  el('fullscreen').addEventListener('click', (event) => {
    toggleFullscreen();
    event.currentTarget.blur(); // keys go to the magazine, not to the button
  });

  let imageData = null;
  function showFrame(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height || !imageData) {
      canvas.width = width;
      canvas.height = height;
      imageData = context.createImageData(width, height);
    }
    imageData.data.set(rgba);
    context.putImageData(imageData, 0, 0);
  }

  // The machine's waits: a timer (none for `ms` below 0), or the input that
  // the machine was just given, once its event is over: the machine goes on
  // in the event's own task, as soon as its handler has returned. A timer
  // instead would wait behind the browser's rendering, which it puts first
  // after a press, for up to a display frame. `forInput`: the
  // program waits for an input alone (page.awaitingInput while it lasts);
  // `polls`: its polls for input so far.
  let waking = null;
  function wait(ms, forInput, polls) {
    page.polls = polls;
    return new Promise((resolve) => {
      const done = () => {
        clearTimeout(timer);
        if (waking === done) {
          waking = null;
          page.awaitingInput = false;
        }
        resolve();
      };
      const timer = ms < 0 ? 0 : setTimeout(done, ms);
      waking = done;
      page.awaitingInput = forInput;
    });
  }
  function wake() {
    const done = waking;
    page.awaitingInput = false;
    done?.();
  }
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- The sound: an AudioWorklet at the player's rate, behind an analyser
  // that tells whether anything is heard. The graph runs only while the
  // player is open: it is suspended once the silence after a close has
  // played, and resumed at the next open (or, before the page's first click
  // or key, which browsers wait for, at that).
  const audio = {
    context: null,
    node: null,
    analyser: null,
    channels: 2,
    generation: 0,
    sent: 0,
    played: 0, // at the worklet's last report
    playedAtFrame: null, // the context's frame then
    glitches: 0,
    isOpen: false,

    open(rateHz, channels) {
      this.channels = channels;
      this.isOpen = true;
      this.sent = 0;
      this.played = 0;
      this.playedAtFrame = null;
      ++this.generation;
      if (this.context && this.context.sampleRate === rateHz) {
        this.announce();
        this.resume();
        return;
      }
      if (this.context) this.context.close();
      this.node = null;
      // The graph then takes a tenth of a second at a time from the worklet:
      // the audio threads wake ten times a second rather than forty (as
      // with 'playback'), which takes two thirds off their CPU while the
      // menu idles with music. The music lags the screen a little more;
      // nothing in the magazine needs its sound sooner.
      const made = new AudioContext({ sampleRate: rateHz, latencyHint: 0.1 });
      this.context = made;
      // A machine that waits for input alone hears of the sound starting.
      made.addEventListener('statechange', () => made.state === 'running' && wake());
      this.analyser = made.createAnalyser();
      this.analyser.fftSize = 2048;
      this.analyser.connect(made.destination);
      made.audioWorklet.addModule('sound.js').then(() => {
        if (this.context !== made) return;
        this.node = new AudioWorkletNode(made, 'magazine-sound', { outputChannelCount: [2] });
        this.node.port.onmessage = ({ data }) => {
          this.glitches = data.glitches;
          if (data.generation !== this.generation) return;
          ({ played: this.played, frame: this.playedAtFrame } = data);
          if (data.silent && !this.isOpen) made.suspend();
        };
        this.node.connect(this.analyser);
        this.announce();
      }, () => notice('The browser gave the magazine no sound.'));
    },
    announce() {
      this.node?.port.postMessage({ open: this.isOpen, channels: this.channels, generation: this.generation });
    },
    close() {
      this.isOpen = false;
      ++this.generation;
      this.announce();
    },
    // Frames given but not yet played; -1 while nothing plays them.
    queuedFrames() {
      if (!this.node || this.context.state !== 'running') return -1;
      // Reckoned on from the worklet's last report by the clock; once it runs
      // dry that overshoots to an empty queue, which gets topped up in full.
      const now = this.context.currentTime * this.context.sampleRate;
      const since = this.playedAtFrame === null ? 0 : Math.max(0, now - this.playedAtFrame);
      return Math.max(0, Math.round(this.sent - this.played - since));
    },
    // Frames the graph takes from the worklet at a time.
    pullFrames() {
      return Math.ceil(this.context.baseLatency * this.context.sampleRate);
    },
    push(samples) {
      const floats = new Float32Array(samples.length);
      for (let i = 0; i < samples.length; ++i) floats[i] = samples[i] / 32768;
      this.node.port.postMessage(floats, [floats.buffer]);
      this.sent += samples.length / this.channels;
    },
    // Browsers start sound only after a click or a key; until then this
    // leaves the graph suspended.
    resume() {
      if (this.isOpen && this.context?.state === 'suspended') this.context.resume().catch(() => {});
    },
    // The loudest sample the analyser holds now, 0 to 1.
    level() {
      if (!this.analyser) return 0;
      const samples = new Float32Array(this.analyser.fftSize);
      this.analyser.getFloatTimeDomainData(samples);
      return samples.reduce((loudest, s) => Math.max(loudest, Math.abs(s)), 0);
    },
  };
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, () => audio.resume(), true);

  // --- The DOS folder in IndexedDB. A file the program writes is stored
  // before it takes its place (storeFile); the rest of the folder's changes
  // are stored soon after they happen. The site's issue comes from the site
  // at every visit and is not stored: that would cost each reader 20 MB and
  // every load its reading back; an issue the reader opened is stored.
  let FS = null;
  let storing = null;
  let storeAgain = false;
  let forgetting = false;
  let storageRefused = false;

  // IDBFS never hears of a transaction that aborts, as one does that finds
  // the storage full; the folder's database does (see prepareFolder).
  let syncAborted = null;
  function sync(populate) {
    return new Promise((resolve, reject) => {
      syncAborted = reject;
      FS.syncfs(populate, (error) => (error ? reject(error) : resolve()));
    });
  }
  function store() {
    if (forgetting || storageRefused) return Promise.resolve();
    if (storing) {
      storeAgain = true;
      return storing;
    }
    storing = sync(false).then(listFiles, (error) => {
      notice(`The browser's storage did not keep the files: ${error}`);
    }).finally(() => {
      storing = null;
      if (storeAgain) {
        storeAgain = false;
        store();
      }
    });
    return storing;
  }
  // What storeFile answers the program (web_file_store.cpp).
  const STORED = 0;
  const NO_ROOM = 1;
  const REFUSED = 2;
  // An issue the reader opened is kept from the moment it is opened, so
  // that no store of the folder meanwhile takes it out again.
  let issueKept = localStorage.getItem(OWN_ISSUE_KEY) !== null;
  // DOS writes a file under a hidden name beside its target until it is
  // closed; such a file is never stored, so that a store for it cannot
  // fail and none is left behind.
  const kept = (path) => {
    const name = path.split('/').pop();
    return !name.startsWith('.') && (name !== ISSUE || issueKept);
  };

  // The file the program finished writing at `written`, stored under the
  // name `target` and then renamed to it, in one transaction that either
  // keeps it or leaves the storage as it was.
  function storeFile(written, target) {
    if (storageRefused || forgetting) return Promise.resolve(REFUSED);
    const { IDBFS } = FS.filesystems;
    return new Promise((resolve) => IDBFS.getDB(DOS, (dbError, db) => {
      if (dbError) return resolve(REFUSED);
      IDBFS.loadLocalEntry(written, (error, entry) => {
        if (error) return resolve(REFUSED);
        try {
          const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          transaction.objectStore(IDBFS.DB_STORE_NAME).put(entry, target);
          transaction.oncomplete = () => {
            try {
              FS.rename(written, target);
              resolve(STORED);
            } catch {
              resolve(REFUSED);
            }
          };
          transaction.onabort = (event) => {
            event.stopPropagation(); // the database's listener is for syncs
            const full = transaction.error?.name === 'QuotaExceededError';
            if (full) notice(`The browser's storage has no room for ${target.replace(`${DOS}/`, '')}.`);
            resolve(full ? NO_ROOM : REFUSED);
          };
        } catch {
          resolve(REFUSED);
        }
      });
    }));
  }

  let storeTimer = 0;
  function storeSoon(path) {
    if (!path.startsWith(`${DOS}/`)) return;
    clearTimeout(storeTimer);
    storeTimer = setTimeout(store, 100);
  }

  // The program's file calls end in these; what they change is stored.
  function watchWrites() {
    const { close, rename, unlink } = FS;
    FS.close = (stream) => {
      const written = stream.path && (stream.flags & 3) !== 0; // opened for writing
      close(stream);
      if (written) storeSoon(stream.path);
    };
    FS.rename = (from, to) => {
      rename(from, to);
      storeSoon(FS.lookupPath(to).path);
    };
    FS.unlink = (path) => {
      unlink(path);
      storeSoon(`${DOS}/`);
    };
  }

  function fileNames() {
    return FS.readdir(DOS).filter((name) => kept(name) && name !== ISSUE && FS.isFile(FS.stat(`${DOS}/${name}`).mode));
  }
  let fileUrls = [];
  function listFiles() {
    for (const url of fileUrls) URL.revokeObjectURL(url);
    fileUrls = [];
    const list = el('file-list');
    list.textContent = '';
    const names = fileNames();
    for (const name of names) {
      const url = URL.createObjectURL(new Blob([FS.readFile(`${DOS}/${name}`)]));
      fileUrls.push(url);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      const item = document.createElement('li');
      item.append(link);
      list.append(item);
    }
    el('file-count').textContent = String(names.length);
  }

  function forget() {
    forgetting = true;
    localStorage.removeItem(OWN_ISSUE_KEY);
    const request = indexedDB.deleteDatabase(DOS);
    request.onsuccess = request.onerror = request.onblocked = () => location.reload();
  }
  el('forget').addEventListener('click', forget);

  // --- Another issue from disk: by the picker or dropped on the page.
  function openIssue(file) {
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      const problem = page.issueProblem(bytes);
      if (problem) {
        const why = problem.replace(`${ISSUE}: `, '');
        notice(`"${file.name}" is not an issue of the magazine: ${why}. The current issue stays.`);
        return;
      }
      // Stored before it takes the current issue's place: storage that is
      // full or refused keeps the current issue.
      const held = `${DOS}/.${ISSUE}`;
      const keptBefore = issueKept;
      issueKept = true;
      FS.writeFile(held, bytes);
      storeFile(held, `${DOS}/${ISSUE}`).then((answer) => {
        if (answer === STORED) {
          localStorage.setItem(OWN_ISSUE_KEY, file.name);
          location.reload();
          return;
        }
        FS.unlink(held);
        issueKept = keptBefore;
        const why = answer === NO_ROOM ? 'has no room for' : 'refused';
        notice(`The browser's storage ${why} "${file.name}". The current issue stays.`);
      });
    }, () => notice(`"${file.name}" could not be read.`));
  }
  el('picker').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file && FS) openIssue(file);
    event.target.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const [file] = event.dataTransfer.files;
    if (file && FS) openIssue(file);
  });

  // --- The end: the last screen dimmed, the message, a way to start again.
  function exited(code, messages) {
    page.exitCode = code;
    page.state = 'ended';
    canvas.classList.add('ended');
    el('ended-text').textContent = code === 0 ? 'The magazine has ended.' : `The magazine stopped (exit code ${code}).`;
    el('ended-message').textContent = code === 0 ? '' : messages.replace(/\r/g, '').trim();
    el('ended').hidden = false;
    el('restart').focus();
    store();
  }
  el('restart').addEventListener('click', () => location.reload());

  // --- Loading, with one progress bar for the program and the issue.
  const loads = [];
  function fetchWithProgress(url) {
    const load = { done: 0, total: 0 };
    loads.push(load);
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
      load.total = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const parts = [];
      const pump = () => reader.read().then(({ done, value }) => {
        if (done) return new Blob(parts).arrayBuffer();
        parts.push(value);
        load.done += value.length;
        const total = loads.reduce((sum, l) => sum + Math.max(l.total, l.done), 0);
        el('progress').value = total ? loads.reduce((sum, l) => sum + l.done, 0) / total : 0;
        return pump();
      });
      return pump();
    });
  }

  const ownIssue = localStorage.getItem(OWN_ISSUE_KEY);
  const program = fetchWithProgress('vk04.wasm');
  const siteIssue = ownIssue ? Promise.resolve(null) : fetchWithProgress(encodeURIComponent(ISSUE));

  function prepareFolder(issue) {
    const { IDBFS } = FS.filesystems;
    const { getLocalSet } = IDBFS;
    IDBFS.getLocalSet = (mount, callback) => getLocalSet(mount, (error, local) => {
      if (local) for (const path of Object.keys(local.entries)) if (!kept(path)) delete local.entries[path];
      callback(error, local);
    });
    FS.mkdir(DOS);
    FS.mount(FS.filesystems.IDBFS, {}, DOS);
    return sync(true).catch(() => {
      storageRefused = true;
    }).then(() => {
      IDBFS.getDB(DOS, (error, db) => db?.addEventListener('abort', (event) => syncAborted?.(event.target.error)));
      const path = `${DOS}/${ISSUE}`;
      if (issue) {
        FS.writeFile(path, new Uint8Array(issue));
      } else if (!FS.analyzePath(path).exists) {
        localStorage.removeItem(OWN_ISSUE_KEY);
        throw new Error('the issue opened before is no longer stored; reload to read the site\'s');
      }
      // Without storage the program cannot write: its own failure path
      // says which file, on the page.
      if (storageRefused) FS.chmod(DOS, 0o555);
      FS.chdir(DOS);
      watchWrites();
      listFiles();
      if (ownIssue) el('open').title = `Reading "${ownIssue}"; Forget files goes back to the site's issue`;
    });
  }

  function failToLoad(error) {
    el('loading-text').textContent = `The magazine could not be loaded: ${error.message || error}`;
    el('progress').hidden = true;
    page.state = 'failed';
  }

  const page = {
    state: 'loading',
    exitCode: null,
    // True while the program waits for an input and nothing else: an input
    // given then is read, where one given in a pause might not be.
    awaitingInput: false,
    polls: 0,
    audio,
    showFrame,
    wait,
    wake,
    toggleFullscreen,
    exited,
    // Why `bytes` are no issue, in the program's words, or '' for an issue.
    issueProblem(bytes) {
      const module = window.Module;
      const at = module._malloc(Math.max(bytes.length, 1));
      module.HEAPU8.set(bytes, at);
      const trouble = module.UTF8ToString(module._vk_web_issue_trouble(at, bytes.length));
      module._free(at);
      return trouble;
    },
    fileNames: () => fileNames(),
    readFile: (name) => FS.readFile(`${DOS}/${name}`),
    store: () => store(),
    storeFile,
  };
  window.vkPage = page;

  window.Module = {
    page,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm(imports, receive) {
      program.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance), failToLoad);
      return {};
    },
    onRuntimeInitialized() {
      FS = window.Module.FS;
      siteIssue.then(prepareFolder).then(() => {
        el('loading').hidden = true;
        layout();
        page.state = 'running';
        window.Module.callMain([]);
      }).catch(failToLoad);
    },
    onAbort: (what) => failToLoad(new Error(`the program stopped: ${what}`)),
  };
  Promise.all([program, siteIssue]).catch(failToLoad);
  layout();
  const script = document.createElement('script');
  script.src = 'vk04.js';
  script.onerror = () => failToLoad(new Error('vk04.js is missing'));
  document.body.append(script);
})();
