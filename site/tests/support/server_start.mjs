// Where the servers of the tests start: a folder their user may enter wherever the checkout
// stands (a private temporary folder among them). PHP goes back to the folder it started in after
// each request; one it cannot enter would leave its workers in the site's folder.
export const SERVER_START_FOLDER = '/';
