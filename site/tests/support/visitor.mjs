// One visitor of a site: an HTTP client with its own cookie jar, and so its own PHP session.
const FORM = { 'Content-Type': 'application/x-www-form-urlencoded' };

export class Visitor {
  constructor(baseUrl) {
    this.baseUrl = baseUrl;
    this.cookies = new Map();
  }

  // signal: an AbortSignal that gives up waiting for the reply.
  post(path, body, { headers = {}, signal } = {}) {
    return this.request(path, { method: 'POST', headers: { ...FORM, ...headers }, body, signal });
  }

  get(path) {
    return this.request(path, { method: 'GET' });
  }

  // The body is decoded byte for byte, so that the bytes of ids survive the comparison.
  async request(path, init) {
    const cookie = [...this.cookies].map(([name, value]) => `${name}=${value}`).join('; ');
    const response = await fetch(this.baseUrl + path, {
      ...init,
      headers: { ...init.headers, ...(cookie ? { Cookie: cookie } : {}) },
    });
    this.setCookieLines = response.headers.getSetCookie();
    for (const line of this.setCookieLines) {
      const [name, value] = line.split(';')[0].split('=');
      this.cookies.set(name, value);
    }
    const body = Buffer.from(await response.arrayBuffer()).toString('latin1');
    return { status: response.status, body };
  }
}
