// Stops each in turn, every one of them whatever an earlier one throws (a server that finds PHP's
// problems in its log throws as it stops), then throws the first failure: a store left running
// would keep the test process alive until its time ran out.
export async function stopAll(...stops) {
  let failure = null;
  for (const stop of stops) {
    try {
      await stop();
    } catch (error) {
      failure ??= error;
    }
  }
  if (failure !== null) {
    throw failure;
  }
}
