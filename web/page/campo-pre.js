// Runs inside campo.js before the programs start: the drives live in IndexedDB (IDBFS mounted
// at /campo), loaded from it before the first program starts; drive C is laid out from the
// template (/template, the data package) by the drive layer itself when it isn't there yet.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/campo');
  FS.mount(IDBFS, {}, '/campo');
  ENV.CAMPO_DRIVE_A = '/campo/drive-a';
  ENV.CAMPO_DRIVE_B = '/campo/drive-b';
  ENV.CAMPO_DRIVE_C = '/campo/drive-c';
  ENV.CAMPO_DISPLAY = 'web';
  addRunDependency('campo-drives');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Las unidades no se pudieron leer de IndexedDB:', error);
    Module.campoPage.drivesReady(FS, IDBFS);
    removeRunDependency('campo-drives');
  });
});
