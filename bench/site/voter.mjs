// A light HTTP client for the load: kept-alive connections and one session cookie per voter.
// Node's fetch costs several times more per request here and would measure itself.
import { Agent, request } from 'node:http';

const agent = new Agent({ keepAlive: true });

export class Voter {
  constructor(baseUrl) {
    this.baseUrl = baseUrl;
    this.cookie = '';
  }

  post(path, body) {
    const headers = {
      'Content-Type': 'application/x-www-form-urlencoded',
      'Content-Length': Buffer.byteLength(body),
      ...(this.cookie ? { Cookie: this.cookie } : {}),
    };
    return new Promise((resolve, reject) => {
      const sent = request(this.baseUrl + path, { method: 'POST', agent, headers }, (response) => {
        const setCookie = response.headers['set-cookie'];
        if (setCookie) {
          this.cookie = setCookie[0].split(';')[0];
        }
        let text = '';
        response.setEncoding('latin1');
        response.on('data', (chunk) => {
          text += chunk;
        });
        response.on('end', () => resolve(text));
      });
      sent.on('error', reject);
      sent.end(body);
    });
  }
}
