// Makes one published like button work: shows its count from the count file, and on a click
// sends a like, or the undo of this browser's earlier like, to the update endpoint.
function adorio(options) {
  const selector = '#' + options.id;
  const button = document.querySelector(selector);
  const label = document.querySelector(selector + ' .text');
  const count = document.querySelector(selector + ' .count');
  const storageKey = options.id + '-adorio';
  const likesLabel = '&nbsp;' + options.likesText;
  const unlikedLabel = '&nbsp;' + options.unlikedText;
  const thankyouLabel = '&nbsp;' + options.thankyouText;

  function showFileCount(body) {
    const start = options.id + ',';
    const line = body.split('\n').find(function (text) {
      return text.indexOf(start) === 0;
    });
    if (line !== undefined) {
      count.textContent = line.slice(start.length).split(',')[0].trim();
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

  function restAfter(delay) {
    setTimeout(function () {
      label.innerHTML = likesLabel;
      button.classList.remove('busy');
    }, delay);
  }

  function showFailure() {
    label.textContent = 'AJAX failed';
    restAfter(1000);
  }

  function showReply(undo, body) {
    if (isNaN(parseInt(body, 10))) {
      label.textContent = body;
      restAfter(1000);
      return;
    }
    count.textContent = body;
    remember(!undo);
    label.innerHTML = undo ? unlikedLabel : thankyouLabel;
    restAfter(1500);
  }

  function sendVote() {
    const undo = Boolean(stored());
    fetch('adorio_update.php', {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: 'id=' + options.id + (undo ? '&undo=1' : ''),
    }).then(function (response) {
      if (response.status !== 200) {
        showFailure();
        return;
      }
      response.text().then(function (body) {
        showReply(undo, body);
      }, showFailure);
    }, showFailure);
  }

  // Revalidated on every page view: a cached copy would show the counts from before the last vote.
  fetch('adorio_db.txt', { cache: 'no-cache' }).then(function (response) {
    if (response.status === 200) {
      return response.text().then(showFileCount);
    }
  }).catch(function () {});

  button.addEventListener('click', function () {
    if (button.classList.contains('busy')) {
      return;
    }
    button.classList.add('busy');
    label.innerHTML = '&nbsp;' + options.votingText;
    setTimeout(sendVote, 1000);
  });
}
