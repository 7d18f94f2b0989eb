// The module web/binding.cpp makes: what the page may call. Every text and number it shows
// comes from these.
declare module 'ocenium-module' {
  export interface CommandOutcome {
    succeeded?: boolean;
    warning?: string;
    error?: string;
  }
  export interface AnalysisOutcome {
    kind?: 'warning' | 'line' | 'duplicates';
    text?: string;
    error?: string;
  }
  export interface Opened {
    found?: boolean;
    warning?: string;
    error?: string;
  }
  export interface ParetoPoint {
    alternative: number;
    name: string;
    estimate1: number;
    estimate2: number;
    left: number;
    top: number;
  }
  export interface ParetoPlot {
    warning?: string;
    error?: string;
    points?: ParetoPoint[];
  }
  export interface ChartPoint {
    x: number;
    y: number;
    label: string;
    color: number;
  }
  export interface ChartSeries {
    title: string;
    points: ChartPoint[];
  }
  export interface Chart {
    warning?: string;
    error?: string;
    series?: ChartSeries[];
  }
  export interface CliText {
    text?: string;
    failed?: boolean;
    messages?: string[];
    usage?: string;
    error?: string;
  }
  export interface Coefficients {
    warning?: string;
    accepted?: boolean;
    error?: string;
  }
  export interface Session {
    colCount(): number;
    rowCount(): number;
    enabled(): boolean;
    editing(): boolean;
    currentCol(): number;
    currentRow(): number;
    setCurrentCell(col: number, row: number): void;
    cell(col: number, row: number): string;
    setCell(col: number, row: number, text: string): boolean;
    alternativeCount(): number;
    criterionCount(): number;
    estimatesAccepted(): boolean;
    weightsEntered(): boolean;
    hurwitzEntered(): boolean;
    separator(): string;
    floatText(value: number): string;
    setSeparator(separator: string): void;
    newTable(confirmed: boolean, alternatives: number, criteria: number): CommandOutcome;
    accept(): CommandOutcome;
    edit(): CommandOutcome;
    addCriterion(): CommandOutcome;
    addAlternative(): CommandOutcome;
    deleteCriterion(): CommandOutcome;
    deleteAlternative(): CommandOutcome;
    run(analysis: number): AnalysisOutcome;
    guard(analysis: number): string;
    paretoPlot(): ParetoPlot;
    coefficientsGuard(): string;
    acceptCoefficients(texts: string[]): Coefficients;
    coefficientsDialogClosed(completed: boolean): string;
    hurwitzGuard(): string;
    acceptHurwitz(text: string): Coefficients;
    cancelHurwitz(): void;
    hurwitzDialogClosed(): string;
    saveGuard(): string;
    saveBytes(): Uint8Array;
    open(bytes: Uint8Array): Opened;
    shareFragment(): string;
    openShared(fragment: string): Opened;
    chartCriterion(entry: number): Chart;
    chartMethod(entry: number): Chart;
    acceptedTexts(): { weights: string[]; hurwitz: string };
    snapshot(): unknown;
    restore(snapshot: unknown): boolean;
  }
  export interface Method {
    name: string;
    chartEntry: string;
    index: number;
    needs: string;
  }
  export interface Limits {
    minCount: number;
    maxCount: number;
    maxCellChars: number;
    defaultCount: number;
    alternativePrefix: string;
    duplicatesPrefix: string;
  }
  export interface ParetoPicture {
    size: number;
    background: number;
    lines: [number, number, number, number][];
  }
  export interface Module {
    Session: new () => Session;
    methods(): Method[];
    limits(): Limits;
    criterionName(criterion: number): string;
    paretoPicture(): ParetoPicture;
  }
  const factory: (options?: { wasmBinary?: ArrayBuffer | Uint8Array }) => Promise<Module>;
  export default factory;
}

// The teaching views' module (web/teaching.cpp), fetched when first asked for: one plain
// function over the module's memory.
declare module 'ocenium-teaching' {
  export interface TeachingModule {
    HEAPU8: Uint8Array;
    HEAP32: Int32Array;
    _malloc(size: number): number;
    _free(pointer: number): void;
    _ocenium_cli_over_bytes(args: number, argsSize: number, bytes: number, size: number, length: number): number;
  }
  const factory: (options?: { wasmBinary?: ArrayBuffer | Uint8Array }) => Promise<TeachingModule>;
  export default factory;
}
