// Makes one published like button work: shows its count from the count file, and on a click
// sends a like, or the undo of this browser's earlier like, to the update endpoint. The markup is
// plain elements, so the button's keyboard use and what screen readers hear are added here.
function adorio(options) {
  // Looked up by id, not by a selector made from it: "1box" or "a.b" are ids but no selectors.
  const button = document.getElementById(options.id);
  const icon = button.querySelector('.icon svg');
  const label = button.querySelector('.text');
  const count = button.querySelector('.count');
  const storageKey = options.id + '-adorio';
  const likesLabel = '&nbsp;' + options.likesText;
  const unlikedLabel = '&nbsp;' + options.unlikedText;
  const thankyouLabel = '&nbsp;' + options.thankyouText;
  // An endpoint that never answers must not leave the button pending for good.
  const replyTimeout = 10000;
  let spacePressed = false;

  // A site whose counts live in a shared store names the address that serves them in the page.
  function countsAddress() {
    const named = document.querySelector('meta[name="adorio-counts"]');
    return named ? named.content : 'adorio_db.txt';
  }

  // The count text of each of the ids, from the first line of that id, in one pass over the
  // file. Line ends as the endpoint reads them: CR LF, LF or a lone CR.
  function countsOf(lines, ids) {
    const counts = new Map();
    lines.forEach(function (line) {
      const comma = line.indexOf(',');
      const id = line.slice(0, comma);
      if (comma >= 0 && ids.has(id) && !counts.has(id)) {
        counts.set(id, line.slice(comma + 1).split(',')[0].trim());
      }
    });
    return counts;
  }

  // The buttons started before the file arrived share its one pass; one started later makes its own.
  function showFileCount(file) {
    const counts = file.ids.has(options.id)
      ? file.counts
      : countsOf(file.lines, new Set([options.id]));
    if (counts.has(options.id)) {
      count.textContent = counts.get(options.id);
    }
  }

  // A browser that refuses storage (privacy settings, a sandboxed frame) still votes: each click is then a like.
  function stored() {
    try {
      return localStorage.getItem(storageKey);
    } catch (refused) {
      return null;
    }
  }

  function remember(liked) {
    try {
      if (liked) {
        localStorage.setItem(storageKey, 'true');
      } else {
        localStorage.removeItem(storageKey);
      }
    } catch (refused) {
      // Nothing to keep it in; the server's session still refuses a second like.
    }
  }

  // Pressed and marked exactly when the next click would take this browser's like back.
  function showStored() {
    const liked = Boolean(stored());
    button.setAttribute('aria-pressed', String(liked));
    button.classList.toggle('liked', liked);
  }

  function restAfter(delay) {
    setTimeout(function () {
      label.innerHTML = likesLabel;
      button.classList.remove('busy');
    }, delay);
  }

  // The vote is no longer pending, whatever its outcome.
  function settle() {
    button.removeAttribute('aria-busy');
    showStored();
  }

  function showFailure() {
    settle();
    label.textContent = 'AJAX failed';
    restAfter(1000);
  }

  function showReply(undo, body) {
    if (isNaN(parseInt(body, 10))) {
      settle();
      label.textContent = body;
      restAfter(1000);
      return;
    }
    count.textContent = body;
    remember(!undo);
    settle();
    label.innerHTML = undo ? unlikedLabel : thankyouLabel;
    restAfter(1500);
  }

  function sendVote() {
    const undo = Boolean(stored());
    const giveUp = new AbortController();
    const timer = setTimeout(function () {
      giveUp.abort();
    }, replyTimeout);
    fetch('adorio_update.php', {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      // Encoded, so that an id holding "&", "+" or "=" reaches the endpoint as it stands.
      body: 'id=' + encodeURIComponent(options.id) + (undo ? '&undo=1' : ''),
      signal: giveUp.signal,
    }).then(function (response) {
      if (response.status !== 200) {
        return showFailure();
      }
      return response.text().then(function (body) {
        showReply(undo, body);
      });
    }).catch(showFailure).then(function () {
      clearTimeout(timer);
    });
  }

  // As a native button: Enter clicks at once; Space clicks when released, and never scrolls the page.
  // Keys meant for an element inside the button (a link in a label) keep their own meaning.
  function onKeyDown(event) {
    if (event.target !== button) {
      return;
    }
    if (event.key === 'Enter') {
      button.click();
    } else if (event.key === ' ') {
      event.preventDefault();
      spacePressed = true;
    }
  }

  function onKeyUp(event) {
    if (event.key === ' ' && spacePressed) {
      spacePressed = false;
      button.click();
    }
  }

  // Spoken as a whole, once the reader is idle, whenever its content changes or it shows again.
  function speak(element) {
    element.setAttribute('aria-live', 'polite');
    element.setAttribute('aria-atomic', 'true');
  }

  if (!button.hasAttribute('role')) {
    button.setAttribute('role', 'button');
  }
  if (!button.hasAttribute('tabindex')) {
    button.tabIndex = 0;
  }
  // The icon is decoration: the count and the label name the button.
  icon.setAttribute('aria-hidden', 'true');
  speak(label);
  showStored();

  // One read, and one pass over it, serves every button of the page, however large the file has
  // grown. Revalidated on every page view: a cached copy would show the counts from before the
  // last vote.
  if (!adorio.counts) {
    const ids = new Set();
    adorio.countIds = ids;
    adorio.counts = fetch(countsAddress(), { cache: 'no-cache' }).then(function (response) {
      return response.status === 200 ? response.text() : '';
    }).then(function (body) {
      const lines = body.split(/\r\n|\r|\n/);
      // The ids of the buttons started so far; later ones are added to the set, not to this pass.
      const scanned = new Set(ids);
      return { lines: lines, ids: scanned, counts: countsOf(lines, scanned) };
    });
  }
  adorio.countIds.add(options.id);
  // The count is spoken when it shows again after a vote, holding the new count, but not when the
  // page fills it in on load.
  adorio.counts.then(showFileCount).catch(function () {}).then(function () {
    speak(count);
  });

  button.addEventListener('keydown', onKeyDown);
  button.addEventListener('keyup', onKeyUp);
  button.addEventListener('click', function () {
    if (button.classList.contains('busy')) {
      return;
    }
    button.classList.add('busy');
    button.setAttribute('aria-busy', 'true');
    label.innerHTML = '&nbsp;' + options.votingText;
    setTimeout(sendVote, 1000);
  });
}
